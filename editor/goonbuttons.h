// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class QDialogButtonBox;
class UiTexts;

// «Продолжить» (the default) and «Отмена» for a dialog that asks before something is done,
// named cmd_GoOn and cmd_Cancel, accepting and rejecting dialog.
QDialogButtonBox *goOnButtons(QDialog *dialog, const UiTexts &texts);
