#pragma once

#include "platform/interpretador.h"
#include "report/UnRelatorioJasper.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Follows, from the event loop, each viewer that the print action starts, and tells the user why
// one did not open: when its interpreter ends with an exit code other than 0, a warning in the
// message dialog gives the code and the last lines the viewer wrote to its error output. A viewer
// that runs quietly costs nothing: nothing wakes until it writes or ends, except where the system
// may not tell of its end (see InterpretadorIniciado::verificarDeTempoEmTempo), whose end is
// also looked for every half second. Warnings come one at a time, and one that is due while
// another message is open waits for it to close.
//
// While it exists it is the launch's VigiaDoInterpretador. Destroying it stops the following;
// the viewers run on.
class VigiaDosVisualizadores : public QObject {
    Q_OBJECT

public:
    VigiaDosVisualizadores();
    ~VigiaDosVisualizadores() override;

    // `codigoJaAvisado`: the exit code whose cause the user was already warned of, which then
    // brings no warning.
    void vigiar(std::unique_ptr<plataforma::InterpretadorIniciado> interpretador,
                std::optional<int> codigoJaAvisado = std::nullopt);
    // How many interpreters are followed now.
    std::size_t vigiados() const { return fVigiados.size(); }

private:
    struct Vigiado;
    struct VigiaDoFim;
    // Called by the watch on an end: each interpreter it tells of is looked at.
    void atenderFim(plataforma::Aguardavel fim);
    // Called for the interpreter's end (doFim) or by the watch on its error output.
    void atender(Vigiado& vigiado, bool doFim);
    void largarFim(plataforma::Aguardavel fim);
    // Looks for the end of each interpreter whose end may go untold.
    void verificarFins();
    void mostrarAvisos();

    std::list<std::unique_ptr<Vigiado>> fVigiados;
    QTimer fVerificacao;
    std::map<plataforma::Aguardavel, std::unique_ptr<VigiaDoFim>> fFins;
    std::deque<std::string> fAvisos;
    bool fMostrando = false;
    VigiaDoInterpretador fAnterior;
};
