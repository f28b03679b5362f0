#pragma once
// Systems window: choose a wheeling system, fix its pool of numbers and lay
// it out as tickets in the grid and the system's file.
#include "NumberState.h"
#include "Random.h"

#include <QWidget>

class TForm5 : public QWidget {
    Q_OBJECT
public:
    // Creating the window runs FormCreate, which prepares the three system files.
    TForm5(kestor::NumberState& state, kestor::RandomSource& random, QWidget* parent = nullptr);

private:
    kestor::NumberState& state_;
    kestor::RandomSource& random_;
};

extern TForm5* Form5;
