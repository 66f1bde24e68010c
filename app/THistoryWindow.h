#pragma once

#include "common/StringTable.h"
#include "history/HistoryRecord.h"

#include <QWidget>

#include <functional>

class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// The module history window: a table of the kept Reads and Programs (time, operation, outcome, object
// number, port) that sorts by any column and filters by object number. Otwórz hands the chosen record to the
// editor as a Read loads a module; Zapisz jako… writes it as a .zkl file. The list is read again each time
// the window is shown and after every exchange while it is open.
class THistoryWindow : public QWidget {
    Q_OBJECT
public:
    // historyFile: the database; open: loads a record into the editor; log: the event log.
    THistoryWindow(QString historyFile, Prompts& prompts, std::function<void(const HistoryRecord&)> open,
                   std::function<void(const QString&)> log, QWidget* parent = nullptr);

    void setLanguage(Language language);
    // Reads the list again, keeping the sort and the filter.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions();
    // The record of the chosen row, read whole from the database; nothing (and the user is told why) when
    // there is no row chosen or it holds no whole configuration.
    std::optional<HistoryRecord> chosenRecord();
    void openClick();
    void saveAsClick();

    const QString file;
    Prompts& prompts;
    std::function<void(const HistoryRecord&)> open;
    std::function<void(const QString&)> log;
    Language lang = Language::Polish;
    QStandardItemModel* records;
    QSortFilterProxyModel* shown;
    QTableView* table;
    QLabel* objectLabel;
    QLineEdit* object;
    QPushButton* openButton;
    QPushButton* saveButton;
    QLabel* state;
};
