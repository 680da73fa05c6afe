// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class ThemeFormat;
class UiTexts;

// What the form asks of a server's export.
struct ServerExportChoice
{
    ThemeDetails details;
    bool fit = false; // the pictures made to fit the server
};

// The small form of a server's export: whether its pictures are made to fit, and what its pack
// says of itself beyond the pack's header (licence, home page, category, description): only
// the fields the format holds.
class ExportDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDetailsDialog(const ThemeFormat &format, const ServerExportChoice &choice,
        const UiTexts &texts, QWidget *parent);

    ServerExportChoice choice() const;

    // The form shown modally; nothing when it was cancelled.
    static std::optional<ServerExportChoice> ask(const ThemeFormat &format,
        const ServerExportChoice &choice, const UiTexts &texts, QWidget *parent);

private:
    ThemeDetails m_details;
    QCheckBox *m_fit = nullptr;
    QLineEdit *m_license = nullptr;
    QLineEdit *m_homepage = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_description = nullptr;
};
