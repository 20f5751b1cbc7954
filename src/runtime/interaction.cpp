#include "runtime/interaction.h"

#include "runtime/control.h"
#include "runtime/form.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace rt {

QString qtFilterFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

int QtInteraction::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text);
    if (style == msgbox::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        box.button(QMessageBox::No)->setText(QStringLiteral("No"));
        return box.exec() == QMessageBox::Yes ? msgbox::Yes : msgbox::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return msgbox::Ok;
}

QString QtInteraction::inputBox(const QString& prompt, const QString& title, const QString& offered) {
    QInputDialog dialog;
    dialog.setWindowTitle(title);
    QString lines = prompt;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dialog.setLabelText(lines);
    dialog.setTextValue(offered);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annulla"));
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.textValue();
}

std::optional<QString> QtInteraction::openFile(const FileRequest& request) {
    QFileDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Apri"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(qtFilterFrom(request.filter));
    const QFileInfo current(request.fileName);
    QString dir = request.initialDir;
    if (dir.isEmpty() && !request.fileName.isEmpty()) dir = current.absolutePath();
    if (!dir.isEmpty()) dialog.setDirectory(dir);
    if (!request.fileName.isEmpty()) dialog.selectFile(current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<int32_t> QtInteraction::chooseColour(int32_t initial, int) {
    QColorDialog dialog(colorFromValue(initial));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

void QtInteraction::showModal(Form& form) { form.showModal(); }

}  // namespace rt
