#pragma once
// Icon files made by hand: a directory of images, each a bitmap with its AND mask.

#include "common/FileBytes.h"

#include <QList>
#include <QRgb>

struct TIconImage {
    int size;
    int bits; // 32 or 8
    QRgb colour;
};

// One icon image: the bitmap header with doubled height, the pixels bottom-up (a palette whose
// entry 1 is the colour for 8 bits), then the AND mask. The top-left pixel is transparent.
inline QByteArray Dib(const TIconImage& image)
{
    const int n = image.size;
    QByteArray out;
    Put<quint32>(out, 40);
    Put<qint32>(out, n);
    Put<qint32>(out, n * 2);
    Put<quint16>(out, 1);
    Put<quint16>(out, static_cast<quint16>(image.bits));
    for (int i = 0; i < 6; ++i)
        Put<quint32>(out, 0);
    auto bgra = [&out](QRgb c, int alpha) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(alpha));
    };
    if (image.bits == 8) {
        bgra(qRgb(0, 0, 0), 0);
        bgra(image.colour, 0);
        out.append(254 * 4, '\0');
    }
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            if (image.bits == 32)
                bgra(image.colour, x == 0 && y == 0 ? 0 : 255);
            else
                out.append('\1');
        }
        if (image.bits == 8)
            out.append((4 - n % 4) % 4, '\0');
    }
    const int maskStride = (n + 31) / 32 * 4;
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        if (y == 0)
            row[0] = '\x80';
        out.append(row);
    }
    return out;
}

inline QByteArray IconFileBytes(const QList<TIconImage>& images, quint16 type = 1)
{
    QByteArray out;
    Put<quint16>(out, 0);
    Put<quint16>(out, type);
    Put<quint16>(out, static_cast<quint16>(images.size()));
    QByteArray data;
    const qsizetype first = 6 + 16 * images.size();
    for (const TIconImage& image : images) {
        const QByteArray dib = Dib(image);
        out.append(static_cast<char>(image.size));
        out.append(static_cast<char>(image.size));
        out.append('\0'); // colour count: 0 for 256 colours and more
        out.append('\0');
        Put<quint16>(out, 1);
        Put<quint16>(out, static_cast<quint16>(image.bits));
        Put<quint32>(out, static_cast<quint32>(dib.size()));
        Put<quint32>(out, static_cast<quint32>(first + data.size()));
        data.append(dib);
    }
    return out + data;
}
