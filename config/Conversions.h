#pragma once

class ConfigImage;
class EditorModel;

// Editor to image: the editor's base image, with every field whose value the user changed since the base was
// taken written over it (only that field's bits). Throws DigitFieldError at the first changed digit field
// holding a character that is not a digit; the fields converted before it are written, the later ones not.
void form2tab(const EditorModel& editor, ConfigImage& image);

// Image to editor. With KRN40Q on it also removes the code shift from the SMS code bytes of the image.
void tab2form(ConfigImage& image, EditorModel& editor);
