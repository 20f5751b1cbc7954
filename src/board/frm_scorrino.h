#pragma once
// The game window: start-up, the board and its tiles, the moves by mouse and
// keyboard, the clock, the solved board and the next game.

#include "comune/modulo_comune.h"
#include "board/tavola.h"
#include "options/classifica.h"
#include "runtime/control_array.h"
#include "runtime/form.h"
#include "runtime/picture_box.h"
#include "runtime/scroll_bar.h"

#include <memory>

namespace scorrino {

class FrmScorrino : public rt::Form, private Tavola::Vista {
public:
    FrmScorrino(rt::Platform& platform, ModuloComune& modulo);
    ~FrmScorrino() override;

    // The window's design; the fault tests' helpers build a window of this
    // placement for the close routine to write.
    static rt::FormDesign disegno();

    // The window's resize handling, run by the runtime on every resize event.
    void Form_Resize();

    // Routines of the game window.
    void PreparaPartita();
    void IniziaPartita();
    void CostruisciCaselle();
    void ScaricaCaselle();
    void MostraClassifica();
    void MuoviDaMouse(int16_t n);
    void MuoviDaTastiera(int16_t k);
    void ControllaSoluzione();
    void DopoPartita();
    void AdattaFinestra();

    // The board model and the window's strings.
    Tavola tavola{*this};
    QString Sezione;
    QString Applicazione;
    QString NomeGiocatore;
    Classifica classifica;

    // Controls.
    rt::Timer Timer1;
    rt::PictureBox PictureStampa;
    rt::PictureBox PictContenitore;
    rt::ControlArray<rt::PictureBox> PictCasella;
    rt::ControlArray<rt::Image> ImgNum;
    rt::Image Img;
    // Above the content, in this order from the top: VScroll1, HScroll1, FrameBuco.
    rt::Frame FrameBuco;
    rt::ScrollBar HScroll1;
    rt::ScrollBar VScroll1;

protected:
    void onLoad() override;
    void onResize() override { Form_Resize(); }
    void onCloseRequest(rt::CloseKind kind) override;

private:
    // Tavola::Vista
    void spostaCasella(int16_t t, int32_t left, int32_t top) override;
    void impostaTitolo(const QString& titolo) override;
    void avviaOrologio() override;
    [[noreturn]] void errore() override;
    double casuale() override;

    // Events of the board and the tiles.
    void PictContenitore_Click();
    void PictCasella_MouseDown(int index);
    void PictCasella_Click(int index);
    void PictCasella_MouseUp(int index);
    void PictCasella_KeyDown(int index, int keyCode);

    // The steps of the build that differ by mode.
    void costruisciModelloPiccolo();
    void immagineCasella(int16_t i, int j, int k);
    // The picture mode's steps: load (and shrink) the picture, the tile size
    // from it, and each tile's piece.
    void passoImmagine();
    void DimensioniContenitore(int32_t& larghezza, int32_t& altezza);
    void dimensioneCaselleImmagine();
    void pezzoImmagine(int16_t i, int j, int k);

    ModuloComune& modulo_;
};

}  // namespace scorrino
