// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportdetailsdialog.h"

#include "goonbuttons.h"
#include "themeformat.h"
#include "uitexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Misskey's and Pleroma's columns take no more.
constexpr int MaxDetail = 1024;
constexpr int MaxCategory = 128;

} // namespace

ExportDetailsDialog::ExportDetailsDialog(const ThemeFormat &format,
    const ServerExportChoice &choice, const UiTexts &texts, QWidget *parent)
    : QDialog(parent)
    , m_details(choice.details)
{
    const ThemeDetails &details = choice.details;
    setObjectName(u"frm_ExportDetails"_s);
    setWindowTitle(texts.text(UiText::DetailsTitle).arg(format.programName()));
    auto *form = new QFormLayout(this);
    const auto field = [&](ThemeDetail detail, const char *name, UiText label, const QString &text,
                           int cap) -> QLineEdit * {
        if (!format.holdsDetail(detail))
            return nullptr;
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1StringView(name));
        edit->setMaxLength(cap);
        form->addRow(texts.text(label), edit);
        return edit;
    };
    m_license = field(
        ThemeDetail::License, "txt_License", UiText::DetailsLicense, details.license, MaxDetail);
    m_homepage = field(ThemeDetail::Homepage, "txt_Homepage", UiText::DetailsHomepage,
        details.homepage, MaxDetail);
    m_category = field(ThemeDetail::Category, "txt_Category", UiText::DetailsCategory,
        details.category, MaxCategory);
    m_description = field(ThemeDetail::Description, "txt_Description", UiText::DetailsDescription,
        details.description, MaxDetail);
    m_fit = new QCheckBox(texts.text(UiText::FitPictures), this);
    m_fit->setObjectName(u"chk_Fit"_s);
    m_fit->setChecked(choice.fit);
    form->addRow(m_fit);
    form->addRow(goOnButtons(this, texts));
}

ServerExportChoice ExportDetailsDialog::choice() const
{
    ThemeDetails details = m_details;
    // A line edit holds one line; what was pasted into it arrives without its breaks.
    const auto take = [](QLineEdit *edit, QString &text) {
        if (edit)
            text = edit->text().simplified();
    };
    take(m_license, details.license);
    take(m_homepage, details.homepage);
    take(m_category, details.category);
    take(m_description, details.description);
    return { details, m_fit->isChecked() };
}

std::optional<ServerExportChoice> ExportDetailsDialog::ask(const ThemeFormat &format,
    const ServerExportChoice &choice, const UiTexts &texts, QWidget *parent)
{
    ExportDetailsDialog dialog(format, choice, texts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
