#pragma once

#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "files/ConfigDocument.h"
#include "link/PortChoice.h"

// The program-wide data that lives from start to end: the event log, the editor, the configuration image,
// the configuration file last saved or opened, and where the list of the machine's serial ports comes from.
struct ProgramState {
    // logFile: the event log's file; directory: where configuration files are first looked for.
    ProgramState(const QString& logFile, const QString& directory)
        : log(logFile), document(editor, log, directory) {}

    EventLog log;
    EditorModel editor;
    ConfigImage image;
    ConfigDocument document;
    PortSource ports = EnumeratePorts;
};
