// A stand-in window that records every call disk preparation makes.
#pragma once

#include "windowops.h"

#include <string>
#include <vector>

namespace testing_support {

// Stands in for the window with plain public fields, which a test can set beforehand and look at
// afterwards. Calls that change something or ask for a refresh leave an entry in calls, so their
// order can be checked too; the getters leave none.
class RecordingWindow : public korvel::WindowOps {
public:
    std::vector<std::string> messages;
    std::vector<std::string> calls; // every setter and refresh, in order
    std::string edit1, edit2 = "TRACK:", edit3 = "TIME: 00:00", edit4 = "11025";
    int position = 0;

    void addmsg(const std::string& text) override {
        messages.push_back(text);
        calls.push_back("addmsg");
    }
    // Only the messages go; the earlier "addmsg" entries stay in calls.
    void clearmsg() override {
        messages.clear();
        calls.push_back("clearmsg");
    }
    void diskinfoprint() override { calls.push_back("diskinfoprint"); }
    std::string edit1text() const override { return edit1; }
    std::string edit2text() const override { return edit2; }
    std::string edit3text() const override { return edit3; }
    std::string edit4text() const override { return edit4; }
    // The entry names the field without its text, which is found in edit3.
    void setedit3text(const std::string& text) override {
        edit3 = text;
        calls.push_back("edit3");
    }
    void setedit4text(const std::string& text) override {
        edit4 = text;
        calls.push_back("edit4");
    }
    int updownposition() const override { return position; }
    // The limits are recorded but not applied, so position takes a value outside them unchanged.
    void setupdownmin(int value) override { calls.push_back("min " + std::to_string(value)); }
    void setupdownposition(int value) override {
        position = value;
        calls.push_back("position " + std::to_string(value));
    }
    void setupdownmax(int value) override { calls.push_back("max " + std::to_string(value)); }
};

} // namespace testing_support
