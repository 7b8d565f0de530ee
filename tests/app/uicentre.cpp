// Prints the centre of a control of a Qt Designer layout in its window's client area, for
// scripts that click at it:  uicentre ui/MainUnit.ui Button3  ->  "372 316"

#include "common/UiGeometry.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: uicentre LAYOUT.ui CONTROL\n", stderr);
        return 2;
    }
    const QRect rect = UiControlRect(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (rect.isEmpty()) {
        std::fprintf(stderr, "uicentre: no control %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    std::printf("%d %d\n", rect.center().x(), rect.center().y());
    return 0;
}
