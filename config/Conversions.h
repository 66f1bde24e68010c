#pragma once

class ConfigImage;
class EditorModel;

// Editor to image. Throws DigitFieldError at the first digit field holding a character that is not a digit;
// the fields converted before it keep their new values in the image, the later ones their old values.
void form2tab(const EditorModel& editor, ConfigImage& image);

// Image to editor. With KRN40Q on it also removes the code shift from the SMS code bytes of the image.
void tab2form(ConfigImage& image, EditorModel& editor);
