// SPDX-License-Identifier: GPL-3.0-or-later
#include "pickeraccessible.h"

#include "pickergrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

class CellAccessible : public QAccessibleInterface
{
public:
    CellAccessible(PickerGrid *grid, int cell)
        : m_grid(grid)
        , m_cell(cell)
    { }

    // Cells come and go with the entries: a cell past the end is no longer there.
    bool isValid() const override { return m_grid && m_cell < m_grid->entries().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_grid->cellCodes(m_cell) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->cellRect(m_cell);
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.invalid = !isValid();
        return state;
    }

private:
    QPointer<PickerGrid> m_grid;
    const int m_cell;
};

class GridAccessible : public QAccessibleWidget
{
public:
    explicit GridAccessible(PickerGrid *grid)
        : QAccessibleWidget(grid, QAccessible::List)
    { }
    ~GridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(grid()->entries().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Made when first asked for: a pack of 32,767 entries costs nothing until read.
        auto found = m_cells.constFind(index);
        if (found == m_cells.constEnd())
            found = m_cells.insert(
                index, QAccessible::registerAccessibleInterface(new CellAccessible(grid(), index)));
        return QAccessible::accessibleInterface(*found);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        return child(grid()->cellAt(at));
    }

private:
    PickerGrid *grid() const { return static_cast<PickerGrid *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *pickerFactory(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("PickerGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<PickerGrid *>(object));
    return nullptr;
}

} // namespace

void installPickerAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(pickerFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
