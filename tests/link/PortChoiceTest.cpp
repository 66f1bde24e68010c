/*
 * Checks three port helpers against fixed tables: the port proposed by default from a reported
 * list, which names count as network ports, and how found ports are sorted and printed one per
 * line. Each row is traced by its expected value, so a failing row names itself.
 */
#include "link/PortChoice.h"

#include <gtest/gtest.h>

// An empty list gives COM1. With only plain ports, the first one wins. An ACM or USB device wins
// over ttyS ports, and among several of them the earlier one in the list wins.
TEST(PortChoice, DefaultPortPrefersUsbAdaptersAndFallsBackToCom1) {
    const struct {
        QList<PortInfo> ports;
        const char* expected;
    } cases[] = {
        {{}, "COM1"},
        {{{"/dev/ttyS0", ""}}, "/dev/ttyS0"},
        {{{"/dev/ttyS0", ""}, {"/dev/ttyS1", ""}}, "/dev/ttyS0"},
        {{{"/dev/ttyACM0", "modem"}, {"/dev/ttyS0", ""}, {"/dev/ttyUSB0", "FT232R"}}, "/dev/ttyACM0"},
        {{{"/dev/ttyS0", ""}, {"/dev/ttyUSB1", "FT232R"}, {"/dev/ttyUSB2", "CP2102"}}, "/dev/ttyUSB1"},
        {{{"/dev/ttyS0", ""}, {"/dev/ttyACM3", ""}}, "/dev/ttyACM3"},
        {{{"COM3", ""}, {"COM10", ""}}, "COM3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(defaultPort(c.ports), QLatin1String(c.expected));
    }
}

// Accepted names have the scheme in any case, a host (an IPv6 host in brackets), a nonzero numeric
// port and at most a trailing slash. A user part, path, query or other scheme is refused.
TEST(PortChoice, NetworkPortNamesNeedAHostAndAPortNumber) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"rfc2217://127.0.0.1:2217", true},
        {"RFC2217://module.local:4001", true},
        {"rfc2217://[::1]:2217/", true},
        {"rfc2217://host", false},
        {"rfc2217://:2217", false},
        {"rfc2217://host:0", false},
        {"rfc2217://host:port", false},
        {"rfc2217://user@host:2217", false},
        {"rfc2217://host:2217/path", false},
        {"rfc2217://host:2217?x=1", false},
        {"telnet://host:2217", false},
        {"/dev/ttyUSB0", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isNetworkPortName(QLatin1String(c.name)), c.valid);
    }
}

// The list as the settings window and "zkprog-cli ports" show it, from ports the system could report.
TEST(EnumeratePorts, DescribesAndSortsTheFoundPorts) {
    const QList<FoundPort> found{
        {"/dev/ttyUSB1", "CP2102 USB to UART Bridge Controller", "Silicon Labs"},
        {"/dev/ttyS0", "", ""},
        {"/dev/ttyacm0", "", "Arduino (www.arduino.cc)"},
        {"/dev/ttyUSB0", "FT232R USB UART", "FTDI"},
        {"/dev/ttyACM0", "Silicon Labs CP2105", "silicon labs"},
        {"/dev/TTYS0", "second of the same name", ""},
    };
    // Names are sorted without regard to case, and the two names that are equal that way keep
    // their found order. A line is the name, a tab and the description, with the manufacturer in
    // parentheses unless the description already holds it in any case. With no description the
    // manufacturer stands alone, and with neither there is no tab.
    const QList<PortInfo> ports = describePorts(found);
    QStringList lines;
    for (const PortInfo& port : ports)
        lines << portListLine(port);
    EXPECT_EQ(lines, QStringList({
                         "/dev/ttyacm0\tArduino (www.arduino.cc)",
                         "/dev/ttyACM0\tSilicon Labs CP2105",
                         "/dev/ttyS0",
                         "/dev/TTYS0\tsecond of the same name",
                         "/dev/ttyUSB0\tFT232R USB UART (FTDI)",
                         "/dev/ttyUSB1\tCP2102 USB to UART Bridge Controller (Silicon Labs)",
                     }));
    EXPECT_TRUE(describePorts({}).isEmpty());
}
