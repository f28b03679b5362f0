#pragma once
// A main window for tests: holds the fields, check boxes, pane and Button2,
// and records what the logic asked of it. The pane loads its file through
// loadTextLines, so a missing file raises the real "Cannot open file" error.
#include "MainWindowPort.h"
#include "TextFile.h"

#include <array>
#include <string>
#include <vector>

namespace kestor::test {

class FakeMainWindow : public MainWindowPort {
public:
    std::array<std::string, 6> edits;      // Edit1..Edit5 at 1..5
    std::array<bool, 4> checks{};          // CheckBox1..CheckBox3 at 1..3
    std::array<bool, 6> cleared{};         // whether Edit1..Edit5 were emptied
    std::vector<std::string> pane;         // the lines of Memo1
    std::string paneFile;                  // the file last loaded into the pane
    std::string caption = "Сортировать";   // Button2
    bool button2Enabled = true;
    int animationStarts = 0;
    int errorWindowShows = 0;
    std::vector<std::string> calls;        // every change asked for, in order

    // Sets Edit1..Edit4: range start, range end, numbers a combination, combinations.
    void setFields(const std::string& start, const std::string& end, const std::string& size,
                   const std::string& count)
    {
        edits[1] = start;
        edits[2] = end;
        edits[3] = size;
        edits[4] = count;
    }

    std::string editText(int index) const override { return edits.at(index); }
    void clearEdit(int index) override
    {
        calls.push_back("clearEdit " + std::to_string(index));
        edits.at(index).clear();
        cleared.at(index) = true;
    }
    bool isChecked(int index) const override { return checks.at(index); }
    void startAnimation() override
    {
        calls.push_back("startAnimation");
        ++animationStarts;
    }
    void loadPane(const std::string& fileName) override
    {
        calls.push_back("loadPane " + fileName);
        pane = loadTextLines(fileName);
        paneFile = fileName;
    }
    std::string button2Caption() const override { return caption; }
    void setButton2Caption(const std::string& text) override
    {
        calls.push_back("setButton2Caption " + text);
        caption = text;
    }
    void setButton2Enabled(bool enabled) override
    {
        calls.push_back(enabled ? "enableButton2" : "disableButton2");
        button2Enabled = enabled;
    }
    void showErrorWindow() override
    {
        calls.push_back("showErrorWindow");
        ++errorWindowShows;
    }
};

}  // namespace kestor::test
