#pragma once
// What the systems window's logic needs of the systems window. The window
// forwards each operation to its widgets; tests record them. Texts are UTF-8.
#include <string>

namespace kestor {

class SystemsWindowPort {
public:
    virtual ~SystemsWindowPort() = default;

    // Shows or hides the input area: Bevel1, CheckBox1, Edit1 and Button5.
    virtual void setInputAreaVisible(bool visible) = 0;
    virtual void setLabel1Caption(const std::string& caption) = 0;
    virtual std::string edit1Text() const = 0;
    // Sets Edit1's text. The window reports every change of Edit1 to
    // Edit1Change, so this also updates OwnNumbersText.
    virtual void setEdit1Text(const std::string& text) = 0;
    virtual bool isCheckBox1Checked() const = 0;
    virtual void clearCheckBox1() = 0;
    // The grid StringGrid1.
    virtual int gridRowCount() const = 0;
    virtual void setGridRowCount(int rows) = 0;
    virtual int gridColumnCount() const = 0;
    virtual void setGridColumnCount(int columns) = 0;
    virtual void setGridColumnWidth(int column, int width) = 0;
    virtual void setGridCell(int column, int row, const std::string& text) = 0;
    // Hides the systems window.
    virtual void hideWindow() = 0;
    // Enables the main window again.
    virtual void enableMainWindow() = 0;
};

}  // namespace kestor
