#pragma once

#include <QListView>

#include <functional>

class EntryRowModel;
struct EntryRow;

// lst_Main: one row per entry. Rows change only through the calls below, which never run the
// selection handler; only the user's own moves are reported through rowChosen.
class EntryList : public QListView
{
    Q_OBJECT

public:
    explicit EntryList(QWidget *parent);

    int rowCount() const;
    QString rowText(int row) const;
    EntryRow row(int row) const;
    int currentRow() const;

    void setRows(const QList<EntryRow> &rows);
    void appendRow(const EntryRow &row);
    void insertRow(int at, const EntryRow &row);
    void removeRow(int row);
    void clearRows();
    // Makes row current and selected without reporting it.
    void makeCurrent(int row);
    // Rows of hidden entries are drawn muted; refreshRow after an entry's flag changed.
    void setHiddenLookup(std::function<bool(int row)> isHidden);
    void refreshRow(int row);

signals:
    void rowChosen(int row);

private:
    EntryRowModel *const m_model;
    bool m_silent = false;
};
