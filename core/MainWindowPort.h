#pragma once
// What the main window's logic needs of the main window. The window forwards
// each operation to its widgets; tests record them. Texts are UTF-8.
#include <string>

namespace kestor {

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Text of Edit1..Edit5 (index 1..5).
    virtual std::string editText(int index) const = 0;
    // Sets the text of Edit1..Edit5 (index 1..5) to empty.
    virtual void clearEdit(int index) = 0;
    // Whether CheckBox1..CheckBox3 (index 1..3) is checked, shown or not.
    virtual bool isChecked(int index) const = 0;
    // Starts the busy indicator Animate1; one already playing is left alone.
    virtual void startAnimation() = 0;
    // Replaces the contents of the pane Memo1 by the named file in the working
    // folder; raises "Cannot open file <name>" and leaves the pane as it was
    // when the file is missing or unreadable.
    virtual void loadPane(const std::string& fileName) = 0;
    virtual std::string button2Caption() const = 0;
    virtual void setButton2Caption(const std::string& caption) = 0;
    virtual void setButton2Enabled(bool enabled) = 0;
    // Shows the input-error window Form2 without waiting for it.
    virtual void showErrorWindow() = 0;
};

}  // namespace kestor
