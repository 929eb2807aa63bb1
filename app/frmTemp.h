#pragma once
// The background window: a disabled, borderless child window behind every
// other screen, with the day's saying and verse, a picture and two small
// animations.

#include "platform/forms/form.h"

class QLabel;
class QTimer;
class PictureBox;

class frmTemp : public inv::Form {
    Q_OBJECT
public:
    static constexpr int SayingInterval = 10000;  // ms until the second saying
    // The character that the stored sayings carry and that is never shown.
    static constexpr char16_t DroppedCharacter = 0x00EC;

    explicit frmTemp(QWidget *parent = nullptr);

    // The folder of the animation files; the program's folder unless set before Load.
    QString ProgramFolder;

    static bool FileExists(const QString &path);
    // Places the window and its controls for the screen and the main window.
    void Arrange();
    // The tick of Timer1: the second saying replaces the first.
    void Timer1_Timer();
    QString SecondSaying() const { return secondSaying; }

protected:
    void Load() override;

private:
    void openAnimation(PictureBox *area, const QString &file);

    QLabel *lblVerse;
    QLabel *lblSaying;
    PictureBox *Image1;
    PictureBox *Image3;
    QLabel *Label1;
    PictureBox *Animation2;
    PictureBox *Animation3;
    QTimer *Timer1;
    QString secondSaying;
};
