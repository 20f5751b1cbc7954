#pragma once
// The options and ranking dialog: the game mode, the option switches, the
// picture file of the picture mode with its preview, the two board colours,
// the start and end buttons, and the grid of the ten best results. Its
// option controls change the shared settings at once, as the player clicks;
// its buttons and its close box decide whether play goes on (Continua).

#include "comune/modulo_comune.h"
#include "runtime/common_dialog.h"
#include "runtime/control_array.h"
#include "runtime/dialog_controls.h"
#include "runtime/form.h"
#include "runtime/grid.h"
#include "runtime/picture_box.h"
#include "runtime/scroll_bar.h"

namespace scorrino {

class FrmGrigliaMosse : public rt::Form {
public:
    FrmGrigliaMosse(rt::Platform& platform, ModuloComune& modulo);
    ~FrmGrigliaMosse() override;

    // The window's design, and the design places of the frame that holds
    // every control and of the bars and the filler that scroll it; the
    // layout suite builds a window like this one from them.
    static rt::FormDesign disegno();
    static void posizionaCornice(rt::Frame& principale, rt::ScrollBar& verticale, rt::ScrollBar& orizzontale,
                                 rt::Frame& buco);

    // The preview box: the design size of Img, which every change of the
    // path gives it again before the picture is fitted in.
    static constexpr int32_t kLarghezzaAnteprima = 4215;
    static constexpr int32_t kAltezzaAnteprima = 1815;

    // Controls, declared from the bottom of the drawing order up: the window
    // shows VScroll1 above FrameBuco above HScroll1 above FramePrincipale.
    rt::Frame FramePrincipale;
    rt::Grid Grid1;
    rt::ControlArray<rt::OptionButton> OptGioco;
    rt::CommandButton CmdOk;
    rt::CommandButton CmdFine;
    rt::ControlArray<rt::CommandButton> CmdColore;
    rt::ControlArray<rt::Label> LblColore;
    rt::Frame FrameFile;
    rt::TextBox TxtFile;
    rt::CommandButton CmdSfoglia;
    rt::Image Img;
    rt::ControlArray<rt::CheckBox> CheckVarie;
    rt::ScrollBar HScroll1;
    rt::Frame FrameBuco;
    rt::ScrollBar VScroll1;
    rt::CommonDialog ComDlg;

protected:
    void onLoad() override;
    void onResize() override;
    void onCloseRequest(rt::CloseKind kind) override;

private:
    void OptGioco_Click(int index);
    void CheckVarie_Click(int index);
    void CmdOk_Click();
    void CmdFine_Click();
    void TxtFile_Change();
    void CmdSfoglia_Click();
    void CmdColore_Click(int index);
    void ScegliFile(QString& nomeFile, const QString& cartellaIniziale, const QString& filtro, bool& annullato);

    // Enables or greys the picture group: the frame, the browse button, the
    // path and the two switches that only the picture mode uses.
    void abilitaFile(bool abilita);
    int32_t& colore(int index);
    void messaggio(const QString& testo);

    ModuloComune& modulo_;
    // While the load sets the mode and the switches, the clicks that this
    // raises must not touch Modo and Varie.
    bool caricamento_ = false;
};

}  // namespace scorrino
