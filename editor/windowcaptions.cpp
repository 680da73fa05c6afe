// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowcaptions.h"

#include "captions.h"
#include "mainwindowui.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <array>
#include <variant>

namespace {

using CaptionControl = std::variant<QMenu *, QAction *, QLabel *>;

// The controls of the caption table's rows, in its order. Tied by the members themselves, so
// that a misspelt control cannot build and a missing row cannot either.
std::array<CaptionControl, CaptionCount> captionControls(const MainWindowUi &ui)
{
    const auto controls = std::to_array<CaptionControl>({
        ui.mnu_F,
        ui.mnu_F_L,
        ui.mnu_F_S,
        ui.mnu_F_SA,
        ui.mnu_F_N,
        ui.mnu_F_C,
        ui.mnu_F_Q,
        ui.mnu_S,
        ui.mnu_S_A,
        ui.mnu_S_D,
        ui.mnu_Ab,
        ui.lbl_Smile[0],
        ui.lbl_Smile[1],
        ui.lbl_Smile[2],
        ui.lbl_Smile[3],
        ui.lbl_Smile[4],
        ui.lbl_Smile[5],
        ui.lbl_Smile[6],
        ui.lbl_Smile[7],
        ui.lbl_Smile[8],
        ui.lbl_Smile[9],
    });
    static_assert(std::tuple_size_v<decltype(controls)> == CaptionCount);
    return controls;
}

struct SetCaption
{
    const QString &caption;
    void operator()(QMenu *menu) const { menu->setTitle(caption); }
    void operator()(QAction *action) const { action->setText(caption); }
    void operator()(QLabel *label) const { label->setText(caption); }
};

} // namespace

void loadCaptions(MainWindowUi &ui, const QString &langFile)
{
    QStringList captions;
    for (const CaptionRow &row : captionTable())
        captions.append(row.builtIn);
    if (const std::optional<QStringList> fromFile = readLangCaptions(langFile))
        captions = *fromFile;
    const auto controls = captionControls(ui);
    for (int i = 0; i < CaptionCount; ++i)
        std::visit(SetCaption { captions.at(i) }, controls[i]);
}
