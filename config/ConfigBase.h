#pragma once

#include "config/ConfigImage.h"

#include <QString>

#include <vector>

class EditorModel;

// The editor's base image (see EditorModel::baseImage): how it is taken and what it keeps that the editor
// cannot show.

// The image of every field's value, written over canvas (bytes no field owns stay as the canvas has them).
// A digit field that cannot be encoded keeps the canvas's bytes.
ConfigImage encodeAll(const EditorModel& editor, const ConfigImage& canvas);

// A configuration received from a module goes into the editor: tab2form, with the received bytes (as they
// came, before tab2form takes the code shift out of them in place) as the editor's base.
void loadReceived(ConfigImage& image, EditorModel& editor);

// After a file was read into the editor: the base becomes the image of the file's values over a fresh
// editor's image. A digit field that cannot be encoded counts as changed, so programming names it.
void rebaseOnValues(EditorModel& editor);

// A field of the editor's base image, and whether the editor can show its value there (re-encoding what it
// shows gives the same bits).
struct KeptField {
    QString key;      // as in a .zkl file, with its row: "PHONE.3", "ALARM_ACTION.2.3"
    QString control;  // the editor control that shows it
    QString bytes;    // the field's bytes in the base image, in hex
    QString shown;    // what the editor shows instead
    ConfigImage mask; // the bits of the image that are the field's
    bool shownAsHeld = true;
};
// Every field with bits of its own in the image.
std::vector<KeptField> baseFields(const EditorModel& editor);
// The fields whose value the editor cannot show.
std::vector<KeptField> keptFields(const EditorModel& editor);
