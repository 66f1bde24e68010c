#pragma once

#include <QWidget>

// The device selection window: the two module models as pictures on black. A click on either picture closes
// it; no choice is recorded. The program creates it hidden and never shows it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};
