/*
 * Supplies the sample design as plain data: the outline and two lists of placements, the second an
 * edited copy of the first. Packages come from the footprint builders and are copied into parts,
 * and parts are copied into placements, so a change to one placement leaves the constants and the
 * other placements as they are. Pads and nets are matched by position alone: the nth name of a
 * placement belongs to the nth pad its builder made.
 */
#include "tools/sample/design.h"

#include "tools/sample/packages.h"

#include <algorithm>

namespace sample {

namespace {

constexpr auto bottom = LAYER_SIDE_BOTTOM;

// Length, width and mask clearance in millimetres, from which chip() derives the pads: here 0.3 +
// 1.0 * 0.3 = 0.6 long and 0.5 + 0.1 = 0.6 wide, centred on x -0.5 and 0.5, with 0.4 between them.
// The four chips stand before the parts that copy them, as constants in one source file are
// initialised from top to bottom.
const Package chip0402 = chip("0402", 1.0, 0.5, 0.04);
const Package chip0603 = chip("0603", 1.6, 0.8, 0.06);
const Package chip0805 = chip("0805", 2.0, 1.25, 0.1);
const Package chip1206 = chip("1206", 3.2, 1.6, 0.1);

// The part numbers and their makers' numbers are invented.
const Part controller{quadFlat(44, 10), "IC", "100-0441", "XM32C44-Q", size(10.2, 10.2)};
// 32 pins make 8 a side, so its nets read in groups of eight: down the left side, right along the
// bottom, up the right side and left along the top. The last size is the body for the maker's
// number, here 7.1 mm against the package's nominal 7.
const Part expander{quadFlat(32, 7), "IC", "100-0322", "XP16E32-Q", size(7.1, 7.1)};
const Part driver{smallOutline(18), "IC", "110-0181", "XD8-18S", size(4.4, 11.6)};
// The empty size is an invalid QSize, which says that the body for this maker's number is not
// known.
const Part amplifier{smallOutline(14), "IC", "110-0141", "XA4-14S", {}};
const Part flash{smallOutline(8), "IC", "110-0081", "XF64-8S", size(5.3, 5.3)};
const Part sensor{smallOutline(8), "IC", "110-0082", "XT1-8S", {}};
const Part regulator{smallOutline(8), "IC", "110-0083", "XR33-8S", size(4.0, 5.1)};
const Part crystal{chip("XTAL-3225", 3.2, 2.5, 0.1), "Crystal", "400-0016", "XQ16M", size(3.3, 2.6)};
const Part button{chip("SW-4X3", 4.0, 3.0, 0.1), "Switch", "500-0001", "XS43", size(4.6, 3.2)};
const Part diode{chip1206, "Diode", "300-0010", "XSD1-40", {}};
const Part lamp{chip0805, "LED", "310-0002", "XL805-G", {}};
const Part c18p{chip0402, "Capacitor", "210-0180", {}, {}};
const Part c100n{chip0603, "Capacitor", "210-0104", "XC603-104", {}};
const Part c10u{chip1206, "Capacitor", "210-0106", "XC1206-106", size(3.4, 1.9)};
// Has the package of r10k but no maker's number, so swapping the two in secondRevision() keeps the
// pads and adds or drops an MPN.
const Part r330{chip0603, "Resistor", "200-0331", {}, {}};
const Part r4k7{chip0402, "Resistor", "200-0472", {}, {}};
const Part r10k{chip0603, "Resistor", "200-0103", "XRS603-103", {}};
const Part port{connector("HDR-2X10", 2, 10, 2.54, 1.7, 1.0), "Connector", "600-0020", "XH210", size(5.8, 25.9)};
const Part debugPort{connector("HDR-1X6", 1, 6, 2.0, 1.2, 0.9), "Connector", "600-0006", "XH106", {}};
const Part inputPort{connector("HDR-1X4", 1, 4, 2.54, 1.5, 1.0), "Connector", "600-0004", {}, {}};
const Part terminal{connector("TERM-2", 1, 2, 5.08, 2.6, 1.3), "Connector", "610-0002", "XTB2", size(6.4, 10.2)};
// This and the next three leave type, numbers and body empty, for they are marks or holes and not
// components. A hole of 0 stands for a pad without one.
const Part probe{spot("probe", Probe, 1.0, 0, 0.1), {}, {}, {}, {}};
const Part fiducial{spot("fiducial", Fiducial, 1.0, 0, 0.5), {}, {}, {}, {}};
const Part screw{spot("screw", Screw, 5.4, 3.2, 0.1), {}, {}, {}, {}};
const Part tooling{spot("tooling", Tooling, 2.0, 2.0, 0.2), {}, {}, {}, {}};

} // namespace

// Runs anticlockwise and does not repeat its first point: the edge from (0, 3) back to (3, 0) is
// the slanted corner that closes it. It spans 72 by 52 mm from the origin, and the grid of copies
// in panel.cpp takes its pitch from that. One notch is 2.5 mm deep at the bottom, the other 1.5 mm
// deep at the left.
QPolygon outline()
{
    return QPolygon({at(3, 0), at(26, 0), at(28.5, 2.5), at(41.5, 2.5), at(44, 0), at(69, 0), at(72, 3), at(72, 49),
                     at(69, 52), at(3, 52), at(0, 49), at(0, 27), at(1.5, 25.5), at(1.5, 23.5), at(0, 22), at(0, 3)});
}

// A "-" keeps the place of a pad without a net; leaving it out would shift the names after it to
// the wrong pads. U1 has 44 names, written eleven to a side. D[0] to D[7] climb its right side
// and, listed backwards, descend the left side of U2, so D[0] is the lowest on both and the bus
// need not cross itself.
std::vector<Placement> firstRevision()
{
    return {
        {"U1", controller, at(30, 28), Along,
         "/MCU/RESET RX TX /PWR/3V3 GND /MCU/XIN /MCU/XOUT - AIN0 AIN1 AIN2 "
         "BUTTON - /PWR/3V3 GND - LED0 LED1 LED2 LED3 - - "
         "D[0] D[1] D[2] D[3] D[4] D[5] D[6] D[7] WR# RD# CS# "
         "IRQ# SWDIO SWCLK /I2C/SCL /I2C/SDA GND /PWR/3V3 /SPI/SCK /SPI/MOSI /SPI/MISO /SPI/CS#"},
        {"U2", expander, at(50, 30), Along,
         "D[7] D[6] D[5] D[4] D[3] D[2] D[1] D[0] IO0 IO1 IO2 IO3 IO4 IO5 IO6 IO7 "
         "P0 P1 P2 P3 P4 P5 GND /PWR/3V3 /PWR/3V3 GND /MCU/RESET - IRQ# CS# RD# WR#"},
        {"U3", driver, at(52, 15.2), Across,
         "OUT0 OUT1 OUT2 OUT3 OUT4 OUT5 OUT6 OUT7 /PWR/5V GND IO7 IO6 IO5 IO4 IO3 IO2 IO1 IO0"},
        {"U4", flash, at(24, 42.4), Along, "/SPI/CS# /SPI/MISO /SPI/WP# GND /SPI/MOSI /SPI/SCK /SPI/WP# /PWR/3V3"},
        {"U5", regulator, at(16, 12), Along, "/PWR/5V /PWR/5V - GND GND - /PWR/3V3 /PWR/3V3"},
        {"U6", amplifier, at(13.2, 33.2), Along, "AIN0 AIN0 IN0 /PWR/3V3 IN1 AIN1 AIN1 AIN2 AIN2 IN2 GND - - -",
         bottom},
        {"U7", sensor, at(40, 42), Along, "/I2C/SDA /I2C/SCL IRQ# GND GND - - /PWR/3V3", bottom},
        {"J1", port, at(66.4, 26), Along,
         "/PWR/5V GND OUT0 OUT1 OUT2 OUT3 OUT4 OUT5 OUT6 OUT7 P0 P1 P2 P3 P4 P5 /I2C/SCL /I2C/SDA /PWR/3V3 GND"},
        {"J2", debugPort, at(51, 49.2), Across, "GND /PWR/3V3 TX RX SWDIO SWCLK"},
        {"J3", terminal, at(3.6, 15.2), Along, "GND /PWR/VIN"},
        {"J4", inputPort, at(3.2, 35.2), Along, "GND IN2 IN1 IN0"},
        {"Y1", crystal, at(19.2, 26.8), Across, "/MCU/XOUT /MCU/XIN"},
        {"SW1", button, at(23.2, 6), Along, "GND BUTTON"},
        {"D1", diode, at(9.6, 17.6), Along, "/PWR/VIN /PWR/5V"},
        {"D2", lamp, at(30.4, 6.4), Across, "GND /LED/A0"},
        {"D3", lamp, at(33.2, 6.4), Across, "GND /LED/A1"},
        {"D4", lamp, at(36, 6.4), Across, "GND /LED/A2"},
        {"D5", lamp, at(38.8, 6.4), Across, "GND /LED/A3"},
        {"R1", r330, at(30.4, 11.2), Across, "/LED/A0 LED0"},
        {"R2", r330, at(33.2, 11.2), Across, "/LED/A1 LED1"},
        {"R3", r330, at(36, 11.2), Across, "/LED/A2 LED2"},
        {"R4", r330, at(38.8, 11.2), Across, "/LED/A3 LED3"},
        {"R5", r10k, at(25.2, 14), Across, "BUTTON /PWR/3V3"},
        {"R6", r10k, at(16.4, 37.2), Along, "/PWR/3V3 /MCU/RESET"},
        {"R7", r4k7, at(33.2, 42.8), Across, "/I2C/SDA /PWR/3V3"},
        {"R8", r4k7, at(34.4, 42.8), Across, "/I2C/SCL /PWR/3V3"},
        {"R9", r10k, at(16.8, 42), Along, "/PWR/3V3 /SPI/WP#"},
        {"R10", r10k, at(42.8, 38.4), Across, "IRQ# /PWR/3V3"},
        {"R11", r10k, at(7.2, 40.8), Across, "IN0 GND", bottom},
        {"R12", r10k, at(6, 34.4), Across, "GND IN1", bottom},
        {"R13", r10k, at(7.6, 27.6), Across, "GND IN2", bottom},
        {"C1", c10u, at(9.6, 11.6), Across, "GND /PWR/5V"},
        {"C2", c10u, at(21.6, 13.2), Across, "GND /PWR/3V3"},
        {"C3", c100n, at(16, 16.8), Along, "/PWR/5V GND"},
        {"C4", c18p, at(16, 28.4), Along, "GND /MCU/XIN"},
        {"C5", c18p, at(16, 25.2), Along, "GND /MCU/XOUT"},
        {"C6", c100n, at(28, 19.2), Along, "/PWR/3V3 GND"},
        {"C7", c100n, at(16.4, 35.6), Along, "GND /MCU/RESET"},
        {"C8", c100n, at(53.2, 37.6), Along, "GND /PWR/3V3"},
        {"C9", c100n, at(59.6, 14.4), Across, "/PWR/5V GND"},
        {"C10", c100n, at(29.6, 44.8), Across, "/PWR/3V3 GND"},
        {"C11", c100n, at(27.6, 29.2), Across, "GND /PWR/3V3", bottom},
        {"C12", c100n, at(30.4, 31.2), Along, "/PWR/3V3 GND", bottom},
        {"C13", c100n, at(52, 32), Along, "GND /PWR/3V3", bottom},
        {"C14", c100n, at(13.2, 39.6), Along, "GND /PWR/3V3", bottom},
        {"C15", c100n, at(40, 46), Along, "/PWR/3V3 GND", bottom},
        {"C16", c10u, at(62.8, 9.2), Along, "GND /PWR/5V", bottom},
        {"C17", c100n, at(62.4, 42.8), Along, "/PWR/3V3 GND"},
        {"TP1", probe, at(12.4, 20.8), Along, "/PWR/5V"},
        {"TP2", probe, at(14.4, 20.8), Along, "GND"},
        {"TP3", probe, at(18, 20.8), Along, "/PWR/3V3"},
        {"TP4", probe, at(13.6, 36.4), Along, "/MCU/RESET"},
        {"TP5", probe, at(44, 44.8), Along, "RX"},
        {"TP6", probe, at(45.6, 44.8), Along, "TX"},
        {"TP7", probe, at(44, 20), Along, "D[3]", bottom},
        {"TP8", probe, at(46.8, 20), Along, "D[4]", bottom},
        {"FID1", fiducial, at(10, 5.6), Along, "-"},
        {"FID2", fiducial, at(10, 47.6), Along, "-"},
        {"FID3", fiducial, at(60.8, 4.8), Along, "-"},
        {"FID4", fiducial, at(10, 5.6), Along, "-", bottom},
        {"FID5", fiducial, at(60.8, 45.6), Along, "-", bottom},
        {"H1", screw, at(4.4, 4.4), Along, "GND"},
        {"H2", screw, at(67.6, 4.4), Along, "GND"},
        {"H3", screw, at(4.4, 47.6), Along, "GND"},
        {"H4", screw, at(67.6, 47.6), Along, "GND"},
        {"H5", tooling, at(14.4, 2.4), Along, "-"},
        {"H6", tooling, at(62, 49.2), Along, "-"},
    };
}

// Edits a copy, so what is not named here is the same in both revisions. That gives compare() four
// moved parts, four changed in place, one removed and one added.
std::vector<Placement> secondRevision()
{
    std::vector<Placement> parts = firstRevision();
    // The reference points into `parts`, so the edits by name come before erase_if and push_back,
    // which may move the elements. The name must be in the list, as the search result is
    // dereferenced directly.
    const auto part = [&](const char* refdes) -> Placement& {
        return *std::ranges::find(parts, QString(refdes), &Placement::refdes);
    };
    part("R8").centre += at(0.4, 0);
    part("C7").centre += at(0, -0.8);
    part("C17").centre += at(-2.4, -1.6);
    part("R12").centre += at(1.2, 0);
    part("U4").part.number = "110-0085";
    part("U4").part.mpn = "XF128-8S";
    part("R1").part = r10k;
    part("R5").part = r330;
    part("C3").part = c10u;
    std::erase_if(parts, [](const Placement& placement) { return placement.refdes == "C15"; });
    parts.push_back({"C18", c100n, at(48.8, 5.6), Along, "/PWR/5V GND"});
    return parts;
}

} // namespace sample
