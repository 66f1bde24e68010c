#pragma once

class GradientToolBar;
class QGroupBox;
class QTabWidget;
class QWidget;

// The main window's regions, built with the names the editor model and the commands use. Each function
// makes the widgets of one region; none connects anything.
namespace Form {

inline constexpr int clientWidth = 743;
// The outer height of the window for the device model in use; the title bar takes its usual share of it.
inline constexpr int windowHeight = 490;
inline constexpr int clientHeight = windowHeight - 28;
inline constexpr int toolBarHeight = 40;
inline constexpr int inputRows = 16;
inline constexpr int bandTop = toolBarHeight + 2 + 284 + 2;

// The vertical base of a grid row: 20 pixels a row, with a gap after the four system inputs.
int rowTop(int row);

GradientToolBar* buildToolBar(QWidget* window);
QGroupBox* buildInputsGroup(QWidget* parent);
QTabWidget* buildPages(QWidget* parent);
void buildBasePage(QWidget* page);
void buildPrivatePage(QWidget* page);
void buildGprsPage(QWidget* page);
void buildControlUnitPage(QWidget* page);
void buildDescriptionPage(QWidget* page);
QGroupBox* buildSystemParameters(QWidget* parent);
// The service buttons: a row at the right edge, on the top line of the system-parameters band.
void buildServiceButtons(QWidget* parent);

} // namespace Form
