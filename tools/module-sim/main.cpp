// zkmodule-sim: a simulated alarm module served as a network serial port (RFC 2217).
#include "Console.h"
#include "HeldConfiguration.h"
#include "Module.h"
#include "Options.h"
#include "Rfc2217Server.h"
#include "SpiModule.h"
#include "StdinLines.h"

#include "common/StopSignals.h"
#include "config/ConfigImage.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Copies the first ConfigImage::moduleSize held bytes into an image and returns it as hex text
// lines.
QStringList dumpLines(const HeldBytes& held) {
    ConfigImage image;
    for (int offset = 0; offset < ConfigImage::moduleSize; ++offset)
        image[offset] = held[static_cast<std::size_t>(offset)];
    return image.tab2hex();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    StopSignals stopSignals;
    if (!stopSignals.active())
        console::error(QStringLiteral("SIGINT and SIGTERM will end the program abruptly: no pipe for them"));
    QObject::connect(&stopSignals, &StopSignals::received, &app, [](int number) {
        console::info(
            QStringLiteral("SIG%1 received: ending").arg(QString::fromLatin1(sigabbrev_np(number))));
        QCoreApplication::quit();
    });

    SimOptions options;
    QString message;
    // Help exits with 0 and bad options with 2, before anything is set up.
    switch (parseOptions(app.arguments(), options, message)) {
    case ParseOutcome::Help:
        std::fputs(message.toUtf8().constData(), stdout);
        return 0;
    case ParseOutcome::Error:
        console::error(message + QStringLiteral(" (--help lists the options)"));
        return 2;
    case ParseOutcome::Run:
        break;
    }

    const std::optional<HeldBytes> held = initialHeldBytes(options, message);
    if (!held) {
        console::error(message);
        return 2;
    }

    Module module(options.module, *held);
    // The SPI module gets its own copy of the same starting bytes; without the option the server
    // is given null.
    std::optional<SpiModule> spi;
    if (options.spi)
        spi.emplace(*held, options.spiSkew);
    Rfc2217Server server(module, spi ? &*spi : nullptr);
    if (!server.listen(options.listenAddress, options.listenPort, message)) {
        console::error(QStringLiteral("cannot listen on %1:%2: %3")
                           .arg(options.listenHost)
                           .arg(options.listenPort)
                           .arg(message));
        return 1;
    }
    // This first line on standard output is the address a client connects to.
    console::out(QStringLiteral("rfc2217://%1:%2").arg(options.listenHost).arg(server.port()));

    StdinLines commands;
    QObject::connect(&commands, &StdinLines::line, &app, [&](const QString& line) {
        if (line == QLatin1String("dump")) {
            // With a service link, the SPI module's copy is dumped, because that copy takes the
            // EEPROM writes; otherwise the module's own bytes are dumped.
            for (const QString& dumpLine : dumpLines(spi ? spi->eeprom() : module.held()))
                console::out(dumpLine);
        } else if (line == QLatin1String("quit")) {
            QCoreApplication::quit();
        } else if (!line.isEmpty()) {
            console::error(QStringLiteral("unknown command \"%1\" (commands: dump, quit)").arg(line));
        }
    });
    return QCoreApplication::exec();
}
