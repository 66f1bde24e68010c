#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class ConfigImage;
class EditorModel;

// One value of the editor as form2tab writes it into the image: a field of the layout, or one row of it.
struct ImageField {
    QString key;                              // as in a .zkl file, with its row: "PHONE.3"
    QStringList controls;                     // the editor values it is made of, the one that shows it first
    std::function<void(ConfigImage&)> encode; // writes the field's bits, and only those
    std::vector<std::pair<int, int>> bytes;   // a digit field's bytes (offset, count): its own even when it
                                              // holds a character that is not a digit
    bool written = true;                      // false: bits no control can show; kept, only checked
    std::function<QString()> shown;           // what the editor shows, where the first control does not say
};

// The editor's fields in the order form2tab writes them; where two share bytes, the later one wins.
std::vector<ImageField> imageFields(const EditorModel& editor);
