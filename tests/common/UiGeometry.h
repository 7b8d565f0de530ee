#pragma once
// Where a control of a Qt Designer layout lies in its window's client area, read from the `.ui`
// file itself, so that tests and scripts that click at controls follow every layout change.

#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QXmlStreamReader>

// The rectangle of the widget `name` in the client area of the `.ui` file's window, or an empty
// rectangle when the file or the widget is not there.
inline QRect UiControlRect(const QString& uiFile, const QString& name)
{
    QFile file(uiFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // One entry per open <widget>: its offset in the client area and whether it is the one sought.
    struct TOpen {
        QPoint origin;
        bool wanted;
        int depth;
    };
    QList<TOpen> open;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"widget") {
                const QPoint parent = open.isEmpty() ? QPoint() : open.back().origin;
                open.append({parent, xml.attributes().value(QStringLiteral("name")) == name, depth});
            } else if (xml.name() == u"property"
                       && xml.attributes().value(QStringLiteral("name")) == u"geometry" && !open.isEmpty()
                       && open.back().depth == depth - 1) {
                int x = 0, y = 0, width = 0, height = 0;
                while (xml.readNextStartElement()) {
                    if (xml.name() != u"rect") {
                        xml.skipCurrentElement();
                        continue;
                    }
                    while (xml.readNextStartElement()) {
                        const int value = xml.readElementText().toInt();
                        if (xml.name() == u"x")
                            x = value;
                        else if (xml.name() == u"y")
                            y = value;
                        else if (xml.name() == u"width")
                            width = value;
                        else if (xml.name() == u"height")
                            height = value;
                    }
                }
                --depth; // the property element has been read to its end
                // The window's own geometry is its size; its client area starts at 0,0.
                if (open.size() > 1)
                    open.back().origin += QPoint(x, y);
                if (open.back().wanted)
                    return QRect(open.back().origin, QSize(width, height));
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"widget" && !open.isEmpty())
                open.removeLast();
            --depth;
        }
    }
    return {};
}
