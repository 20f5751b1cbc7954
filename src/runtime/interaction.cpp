/*
 * Puts the program's prompts on screen through Qt's modal dialogs and turns what they return into
 * the platform's own values. Each prompt builds its dialog on the stack, blocks in exec() and
 * reads the result before the dialog is destroyed, so nothing is kept from one call to the next.
 * The file dialog gets its filter by way of qtFilterFrom, while showing a window modally is left
 * to the form itself.
 */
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

// Qt reads each entry as "description (patterns)", the patterns separated by
// blanks, and takes the last parenthesised group as the patterns. A
// description that already ends with its own patterns ("Tutti i file (*.*)")
// therefore gets them once, not twice. "*.*" matches every file on the
// platform, names without a dot included; Qt's "*" is that pattern.
QString qtFilterFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs, so a last description without patterns is dropped.
    // "Foto|*.bmp;*.jpg" becomes "Foto (*.bmp *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& part : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = part.trimmed();
            if (pattern.isEmpty()) continue;
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) continue;
        QString description = parts[i].trimmed();
        // The description may repeat its patterns with the filter's semicolons or with blanks, so
        // both spellings are tried: "Foto (*.bmp;*.jpg)" and "Foto (*.bmp *.jpg)" both shrink to
        // "Foto".
        const QString own = QStringLiteral("(") + parts[i + 1].trimmed() + QLatin1Char(')');
        QString ownBlank = own;
        ownBlank.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(own)) description.chop(own.size());
        else if (description.endsWith(ownBlank)) description.chop(ownBlank.size());
        description = description.trimmed();
        entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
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
        // Whatever closes the box other than Yes counts as No.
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
    // A given folder wins; without one, the folder comes from the file name, so "C:/foto/a.bmp"
    // opens C:/foto. With neither, Qt's own starting folder stays.
    if (dir.isEmpty() && !request.fileName.isEmpty()) dir = current.absolutePath();
    if (!dir.isEmpty()) dialog.setDirectory(dir);
    // Only the bare name is selected, and it is looked up in the dialog's current folder, so the
    // folder has to be set first.
    if (!request.fileName.isEmpty()) dialog.selectFile(current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<int32_t> QtInteraction::chooseColour(int32_t initial, int) {
    QColorDialog dialog(colorFromValue(initial));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor c = dialog.selectedColor();
    // Red goes in the lowest byte, the reverse of Qt's QRgb: red 255, green 128, blue 0 gives
    // 0x000080FF.
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

void QtInteraction::showModal(Form& form) { form.showModal(); }

}  // namespace rt
