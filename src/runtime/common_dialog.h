#pragma once
// The common dialog control: the file-open and colour dialogs of the
// platform, shown through the player's interface. It has no widget of its
// own. The program sets its properties, calls ShowOpen or ShowColor and
// reads the result back from the same properties; a dialog the player
// cancels fails with 32755 and leaves the properties as they were.

#include <QString>
#include <cstdint>

namespace rt {

class Platform;

class CommonDialog {
public:
    explicit CommonDialog(Platform& platform) : platform_(platform) {}

    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    // "description|patterns|description|patterns"
    QString filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    QString initDir() const { return initDir_; }
    void setInitDir(const QString& dir) { initDir_ = dir; }
    // The Windows common dialogs' option bits, passed on to the dialog.
    int32_t flags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    // 0x00BBGGRR
    int32_t color() const { return color_; }
    void setColor(int32_t color) { color_ = color; }

    // After a choice FileName holds the chosen file's full path.
    void showOpen();
    // After a choice Color holds the chosen colour.
    void showColor();

private:
    Platform& platform_;
    QString fileName_;
    QString filter_;
    QString initDir_;
    int32_t flags_ = 0;
    int32_t color_ = 0;
};

}  // namespace rt
