// What korvel sets up once, before its window: the title of error boxes and a file-size limit
// that fails writes instead of ending the program.
#pragma once

void setupapplication();
