#include "Unit5adv.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(kestor::NumberState& state, kestor::RandomSource& random, QWidget* parent)
    : QWidget(parent), state_(state), random_(random)
{
}
