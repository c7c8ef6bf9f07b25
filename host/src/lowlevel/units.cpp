/*
 * Formats a pixel length in mils or microns, without trailing zeros.
 */
#include "host/dml.h"

QString dml__data_qor_pixels2str(double length, qor_units_enum units)
{
    const bool micron = units == QOR_UNITS_MICRON;
    QString text = QString::number(length / (micron ? QOR_PIXELS_PER_MICRON : QOR_PIXELS_PER_MIL), 'f', micron ? 1 : 2);
    // The point ends this, so "100.00" keeps its hundred.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    // A length of -0.001 mil rounds to "-0.00".
    return text == "-0" ? "0" : text;
}
