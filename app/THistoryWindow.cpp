/*
 * Shows the history database as a table and lets the user open or save one record. refresh opens a
 * HistoryStore on the file and lists at most maxListed records. It rebuilds every row of records,
 * which is viewed through a proxy that sorts by sortRole and keeps only rows whose Object cell
 * contains the text typed in the object field. refresh runs on each showing and on each language
 * change. Open and Save as both go through chosenRecord, which reads the selected record again by
 * id. Open then hands that record to the open callback. Save as writes a file and reports through
 * log and prompts.
 */
#include "app/THistoryWindow.h"

#include "common/Prompts.h"
#include "config/ConfigImage.h"
#include "files/ConfigDocument.h"
#include "files/ConfigFile.h"
#include "history/HistoryStore.h"
#include "history/ModuleHistory.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order must match the texts built per row in refresh and the header labels in applyCaptions;
// ColumnCount sizes the model.
enum Column { Time, Operation, Outcome, Object, Port, ColumnCount };
// The record's id on the time column; what each column sorts by.
constexpr int idRole = Qt::UserRole;
// Every cell stores its own text under this role, so columns sort as text, except the time cell,
// which stores the id.
constexpr int sortRole = Qt::UserRole + 1;

// Any operation other than Read is shown as programming.
QString operationText(FinishedExchange::Operation operation, Language language) {
    const bool polish = language == Language::Polish;
    return operation == FinishedExchange::Operation::Read
               ? (polish ? QStringLiteral("odczyt") : QStringLiteral("read"))
               : (polish ? QStringLiteral("programowanie") : QStringLiteral("program"));
}

QString outcomeText(FinishedExchange::Outcome outcome, Language language) {
    const bool polish = language == Language::Polish;
    switch (outcome) {
    case FinishedExchange::Outcome::Completed:
        return polish ? QStringLiteral("zakończony") : QStringLiteral("completed");
    case FinishedExchange::Outcome::NoAnswer:
        return polish ? QStringLiteral("brak odpowiedzi") : QStringLiteral("no answer");
    case FinishedExchange::Outcome::Refused:
        return polish ? QStringLiteral("odmowa") : QStringLiteral("refused");
    case FinishedExchange::Outcome::Partial:
        return polish ? QStringLiteral("przerwany") : QStringLiteral("partial");
    case FinishedExchange::Outcome::PortError:
        return polish ? QStringLiteral("błąd portu") : QStringLiteral("port error");
    }
    // Reached only for a value outside the listed outcomes, which then shows an empty cell.
    return {};
}

} // namespace

THistoryWindow::THistoryWindow(QString historyFile, Prompts& prompts,
                               std::function<void(const HistoryRecord&)> open,
                               std::function<void(const QString&)> log, QWidget* parent)
    : QWidget(parent, Qt::Window), file(std::move(historyFile)), prompts(prompts), open(std::move(open)),
      log(std::move(log)), records(new QStandardItemModel(0, ColumnCount, this)),
      shown(new QSortFilterProxyModel(this)), table(new QTableView), objectLabel(new QLabel),
      object(new QLineEdit), openButton(new QPushButton), saveButton(new QPushButton), state(new QLabel) {
    setObjectName(QStringLiteral("historyWindow"));

    // The proxy sits between the model and the table, so row indexes from the table are proxy
    // indexes.
    shown->setSourceModel(records);
    shown->setFilterKeyColumn(Object);
    shown->setSortRole(sortRole);
    table->setObjectName(QStringLiteral("historyTable"));
    table->setModel(shown);
    table->setSortingEnabled(true);
    // The initial order is descending on the time column, which sorts by record id.
    table->sortByColumn(Time, Qt::DescendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    object->setObjectName(QStringLiteral("historyObject"));
    // The field is sized to fit eight digits plus a margin for the frame.
    object->setMaximumWidth(object->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    // The buddy lets the & mnemonic in the label's caption move focus to the field.
    objectLabel->setBuddy(object);
    openButton->setObjectName(QStringLiteral("historyOpen"));
    saveButton->setObjectName(QStringLiteral("historySaveAs"));
    state->setObjectName(QStringLiteral("historyState"));
    state->setWordWrap(true);

    auto* filter = new QHBoxLayout;
    filter->addWidget(objectLabel);
    filter->addWidget(object);
    filter->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(state, 1);
    buttons->addWidget(openButton);
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(table);
    layout->addLayout(buttons);
    resize(640, 360);

    // Each keystroke narrows the rows at once; an empty field shows every row.
    connect(object, &QLineEdit::textChanged, shown, &QSortFilterProxyModel::setFilterFixedString);
    connect(openButton, &QPushButton::clicked, this, &THistoryWindow::openClick);
    connect(saveButton, &QPushButton::clicked, this, &THistoryWindow::saveAsClick);
    // A double click does the same as Open, on the row that the click has just selected.
    connect(table, &QTableView::doubleClicked, this, &THistoryWindow::openClick);
    applyCaptions();
}

// The operation and outcome texts are fixed when rows are built, so the rows must be rebuilt to
// follow the language.
void THistoryWindow::setLanguage(Language language) {
    lang = language;
    applyCaptions();
    refresh();
}

void THistoryWindow::applyCaptions() {
    const bool polish = lang == Language::Polish;
    setWindowTitle(polish ? QStringLiteral("Historia modułów") : QStringLiteral("Module history"));
    records->setHorizontalHeaderLabels(
        polish ? QStringList{QStringLiteral("Czas"), QStringLiteral("Operacja"), QStringLiteral("Wynik"),
                             QStringLiteral("Obiekt"), QStringLiteral("Port")}
               : QStringList{QStringLiteral("Time"), QStringLiteral("Operation"), QStringLiteral("Outcome"),
                             QStringLiteral("Object"), QStringLiteral("Port")});
    objectLabel->setText(polish ? QStringLiteral("&Obiekt:") : QStringLiteral("&Object:"));
    object->setAccessibleName(polish ? QStringLiteral("Numer obiektu") : QStringLiteral("Object number"));
    table->setAccessibleName(polish ? QStringLiteral("Historia modułów") : QStringLiteral("Module history"));
    openButton->setText(polish ? QStringLiteral("Otwórz") : QStringLiteral("Open"));
    saveButton->setText(polish ? QStringLiteral("Zapisz jako…") : QStringLiteral("Save as…"));
}

void THistoryWindow::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

void THistoryWindow::refresh() {
    HistoryStore store(file);
    std::vector<HistoryRecord> list;
    QString error;
    const bool read = store.list(&list, QString(), HistoryStore::maxListed, &error);
    // All rows are removed and appended again. The proxy keeps its sort column and filter string,
    // so the new rows come out sorted and filtered as before.
    records->removeRows(0, records->rowCount());
    for (const HistoryRecord& record : list) {
        QList<QStandardItem*> row;
        for (const QString& text : {record.time, operationText(record.operation, lang),
                                    outcomeText(record.outcome, lang), record.object, record.port}) {
            row << new QStandardItem(text);
            row.back()->setData(text, sortRole);
        }
        // The time column sorts by the record's id: two records of one second keep their order.
        row[Time]->setData(record.id, idRole);
        row[Time]->setData(record.id, sortRole);
        row[Time]->setToolTip(record.status);
        records->appendRow(row);
    }
    // The label is emptied on success; on failure it shows the store's error after a lead-in.
    state->setText(read ? QString()
                        : (lang == Language::Polish ? QStringLiteral("Nie można otworzyć historii: ")
                                                    : QStringLiteral("The history cannot be opened: ")) +
                              error);
    table->resizeColumnsToContents();
    // Both buttons stay enabled when a filter hides every row; chosenRecord then reports that no
    // row is chosen.
    openButton->setEnabled(read && !list.empty());
    saveButton->setEnabled(read && !list.empty());
}

std::optional<HistoryRecord> THistoryWindow::chosenRecord() {
    // The selection is read in the proxy's time column, whose data passes through to the source
    // item holding the id.
    const QModelIndexList rows = table->selectionModel()->selectedRows(Time);
    const bool polish = lang == Language::Polish;
    if (rows.isEmpty()) {
        prompts.tell(QString(),
                     polish ? QStringLiteral("Wybierz zapis z listy.") : QStringLiteral("Choose a record."),
                     Prompts::Icon::Information);
        return std::nullopt;
    }
    const qint64 id = rows.first().data(idRole).toLongLong();
    HistoryStore store(file);
    QString error;
    // Reading again by id finds out whether the record still exists, and returns its stored bytes
    // rather than the table's texts.
    std::optional<HistoryRecord> record = store.find(id, &error);
    if (!record) {
        const QString gone = polish ? QStringLiteral("Zapisu nr %1 nie ma już w historii.")
                                    : QStringLiteral("Record %1 is no longer in the history.");
        // The store's own error text is shown when there is one; otherwise the record is reported
        // as gone.
        prompts.tell(QString(), error.isEmpty() ? gone.arg(id) : error, Prompts::Icon::Stop);
        return std::nullopt;
    }
    // For example, a record with 200 bytes is refused with "holds only 200 of the moduleSize
    // configuration bytes".
    if (!record->wholeConfiguration()) {
        prompts.tell(QString(),
                     (polish ? QStringLiteral("Zapis nr %1 ma tylko %2 z %3 bajtów konfiguracji.")
                             : QStringLiteral("Record %1 holds only %2 of the %3 configuration bytes."))
                         .arg(id)
                         .arg(record->bytes.size())
                         .arg(ConfigImage::moduleSize),
                     Prompts::Icon::Stop);
        return std::nullopt;
    }
    return record;
}

void THistoryWindow::openClick() {
    if (const std::optional<HistoryRecord> record = chosenRecord())
        open(*record);
}

void THistoryWindow::saveAsClick() {
    const std::optional<HistoryRecord> record = chosenRecord();
    if (!record)
        return;
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString path = prompts.chooseSaveFile(ConfigDocument::fileFilter, QStringLiteral("zkl"));
    if (path.isEmpty())
        return;
    // Overwriting is asked about only when the file already exists; declining leaves it untouched.
    if (QFileInfo::exists(path) && !prompts.ask(StringTable::text(Pair::Question, lang),
                                                StringTable::text(Pair::OverwriteQuestion, lang)))
        return;
    QString error;
    WriteReport report;
    const bool written = writeRecordFile(*record, path, &error, &report);
    // The Saved line is logged even when writing failed. The report's notices follow it, then the
    // failure lines and the store's error.
    log(StringTable::text(Pair::Saved, lang) + path + QStringLiteral(" (") + recordName(*record, lang) +
        QLatin1Char(')'));
    for (const QString& notice : report.notices())
        log(notice);
    if (!written) {
        log(StringTable::text(Pair::SaveFailed, lang));
        log(error);
        // The prompt carries only a general error caption; the details are in the log lines above.
        prompts.tell(QString(), StringTable::text(Pair::Error, lang), Prompts::Icon::None);
    }
}
