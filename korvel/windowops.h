// What disk preparation needs of its window: the message list, the disk info box, the four
// edit fields and the disk selector. Texts are UTF-8.
#pragma once

#include <string>

namespace korvel {

class WindowOps {
public:
    virtual ~WindowOps() = default;

    virtual void addmsg(const std::string& text) = 0;
    virtual void clearmsg() = 0;
    virtual void diskinfoprint() = 0;

    virtual std::string edit1text() const = 0; // Source wave
    virtual std::string edit2text() const = 0; // Track name
    virtual std::string edit3text() const = 0; // Time
    virtual std::string edit4text() const = 0; // Rate, Hz
    virtual void setedit3text(const std::string& text) = 0;
    virtual void setedit4text(const std::string& text) = 0;

    virtual int updownposition() const = 0;
    virtual void setupdownmin(int value) = 0;
    virtual void setupdownposition(int value) = 0;
    virtual void setupdownmax(int value) = 0;
};

} // namespace korvel
