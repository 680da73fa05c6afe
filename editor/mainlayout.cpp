// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainlayout.h"

#include <QFontMetrics>
#include <algorithm>
#include <initializer_list>

namespace {

constexpr int LabelLeft = 240;
constexpr int LabelGap = 2; // between a label's right end and its field
constexpr int EntryLabelWidth = 114;
constexpr int WideHeaderLabelWidth = 140;
constexpr int HeaderLabelWidth = 80;
constexpr int ReferenceBoxHeight = 19;
constexpr int ReferenceLabelHeight = 14;
constexpr int HiddenGap = 12; // between the preview and the hidden check box
constexpr int RightMargin = 4;

int widest(const QFontMetrics &metrics, const std::array<QString, 10> &captions,
    std::initializer_list<int> which)
{
    int width = 0;
    for (int i : which)
        width = std::max(width, metrics.horizontalAdvance(captions.at(i)));
    // One pixel of slack keeps a rounded-up glyph edge inside the label.
    return width + 1;
}

} // namespace

MainLayout fitMainLayout(const QFontMetrics &metrics, const std::array<QString, 10> &captions,
    QSize hiddenSize, int findBarHeight)
{
    const int entryExtra = std::max(0, widest(metrics, captions, { 0, 1, 2, 3 }) - EntryLabelWidth);
    const int wideExtra = std::max(0, widest(metrics, captions, { 8, 9 }) - WideHeaderLabelWidth);
    const int headerExtra
        = std::max(0, widest(metrics, captions, { 4, 5, 6, 7 }) - HeaderLabelWidth);
    // The check box sits right of the preview, which moves with the entry labels.
    const int previewRight = LabelLeft + EntryLabelWidth + entryExtra + LabelGap + 10 + 64;
    const int hiddenExtra
        = std::max(0, previewRight + HiddenGap + hiddenSize.width() + RightMargin - 592);
    const int grow = std::max({ entryExtra, wideExtra, headerExtra, hiddenExtra });

    // Boxes may grow a little for a tall font, but never into the row below.
    const int boxHeight = std::clamp(metrics.height() + 4, ReferenceBoxHeight, 22);
    const int labelHeight = std::max(ReferenceLabelHeight, metrics.height());

    MainLayout layout;
    layout.client = QSize(592 + grow, 386);
    layout.list = QRect(2, 2, 235, 381);

    // The header captions sit two pixels lower beside their fields than the entry captions.
    auto row = [&](int label, int labelWidth, int boxTop) {
        const int drop = label < 4 ? 0 : 2;
        layout.labels[label] = QRect(
            LabelLeft, boxTop + (boxHeight - labelHeight) / 2 + drop, labelWidth, labelHeight);
    };

    const int entryLabelWidth = EntryLabelWidth + entryExtra;
    const int entryLeft = LabelLeft + entryLabelWidth + LabelGap;
    for (int k = 0; k < 4; ++k) {
        const int top = 4 + 24 * k;
        row(k, entryLabelWidth, top);
        layout.entryBoxes[k] = QRect(entryLeft, top, 231 + grow - entryExtra, boxHeight);
    }
    // The path field leaves room for the picker button at its right end.
    layout.entryBoxes[0].setWidth(193 + grow - entryExtra);
    layout.loadPath = QRect(554 + grow, 4, 33, 21);
    layout.preview = QRect(entryLeft + 10, 106, 64, 64);
    const int hiddenLeft = layout.preview.right() + 1 + HiddenGap;
    layout.hidden = QRect(hiddenLeft, 106, layout.client.width() - RightMargin - hiddenLeft,
        std::max(boxHeight, hiddenSize.height()));
    const int refusalsTop = layout.preview.bottom() + 1 + 6;
    // As wide as the labels and boxes together: a reason names a server and two numbers.
    layout.refusals = QRect(LabelLeft, refusalsTop, layout.client.width() - RightMargin - LabelLeft,
        244 - 4 - refusalsTop);

    const int wideLabelWidth = WideHeaderLabelWidth + wideExtra;
    const int wideLeft = LabelLeft + wideLabelWidth + LabelGap;
    row(9, wideLabelWidth, 244);
    layout.butSmile = QRect(wideLeft, 244, 95, boxHeight);
    row(8, wideLabelWidth, 266);
    layout.selSize = QRect(wideLeft, 266, 205 + grow - wideExtra, boxHeight);

    const int headerLabelWidth = HeaderLabelWidth + headerExtra;
    const int headerLeft = LabelLeft + headerLabelWidth + LabelGap;
    const int headerWidth = 265 + grow - headerExtra;
    row(7, headerLabelWidth, 290);
    layout.name = QRect(headerLeft, 290, headerWidth, boxHeight);
    row(6, headerLabelWidth, 314);
    layout.autor = QRect(headerLeft, 314, headerWidth, boxHeight);
    row(5, headerLabelWidth, 338);
    layout.date = QRect(headerLeft, 338, headerWidth, boxHeight);
    row(4, headerLabelWidth, 362);
    layout.ver = QRect(headerLeft, 362, headerWidth, boxHeight);

    layout.findBar = QRect(2, layout.client.height(), layout.list.width(), findBarHeight);
    layout.clientWithFind
        = QSize(layout.client.width(), layout.client.height() + findBarHeight + 2);
    return layout;
}

MainLayout grownLayout(const MainLayout &fitted, QSize client, bool findShown, int findGrowth)
{
    const int dx = std::max(0, client.width() - fitted.client.width());
    const int height = std::max(client.height(), fitted.client.height());
    const int dy = std::max(0, height - findGrowth - fitted.client.height());
    // Below zero when the window could not grow by the whole bar: the list gives it up.
    const int listDy
        = height - (findShown ? fitted.clientWithFind.height() : fitted.client.height());
    const int listGrow = dx / 2;
    const int boxGrow = dx - listGrow;

    MainLayout grown = fitted;
    grown.client = QSize(fitted.client.width() + dx, height);
    grown.clientWithFind = grown.client;
    grown.list.adjust(0, 0, listGrow, listDy);
    grown.findBar.translate(0, listDy);
    grown.findBar.setWidth(grown.list.width());
    // Right of the list everything moves with it; the boxes take the rest of the width.
    const auto widened = [&](QRect &box, int down) {
        box.translate(listGrow, down);
        box.setWidth(box.width() + boxGrow);
    };
    for (int k = 0; k < 4; ++k) {
        grown.labels[k].translate(listGrow, 0);
        widened(grown.entryBoxes[k], 0);
    }
    for (int i = 4; i < 10; ++i)
        grown.labels[i].translate(listGrow, dy);
    grown.loadPath.translate(dx, 0);
    grown.preview.translate(listGrow, 0);
    grown.hidden.translate(listGrow, 0);
    grown.hidden.setWidth(grown.hidden.width() + boxGrow);
    widened(grown.refusals, 0);
    // The button smiley's box is as wide as a code needs; it moves, the others widen.
    grown.butSmile.translate(listGrow, dy);
    for (QRect *box : { &grown.selSize, &grown.name, &grown.autor, &grown.date, &grown.ver })
        widened(*box, dy);
    return grown;
}
