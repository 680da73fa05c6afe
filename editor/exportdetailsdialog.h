// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class ThemeFormat;
class UiTexts;

// The small form of what a server's pack says of itself beyond the pack's header (licence,
// home page, category, description): only the fields the format holds.
class ExportDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDetailsDialog(const ThemeFormat &format, const ThemeDetails &details,
        const UiTexts &texts, QWidget *parent);

    ThemeDetails details() const;

    // The form shown modally; nothing when it was cancelled.
    static std::optional<ThemeDetails> ask(const ThemeFormat &format, const ThemeDetails &details,
        const UiTexts &texts, QWidget *parent);

private:
    ThemeDetails m_details;
    QLineEdit *m_license = nullptr;
    QLineEdit *m_homepage = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_description = nullptr;
};

// True when the format holds any of the form's fields.
bool holdsAnyDetail(const ThemeFormat &format);
