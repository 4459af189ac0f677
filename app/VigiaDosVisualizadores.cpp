#include "app/VigiaDosVisualizadores.h"

#include "messages/UnFuncao.h"
#include "messages/UnMens.h"
#include "report/FalhaDoVisualizador.h"

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
using Notificador = QWinEventNotifier;
#else
#include <QSocketNotifier>
using Notificador = QSocketNotifier;
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The event loop's watch on one descriptor (turning readable) or handle (turning signalled).
Notificador* notificadorPara(plataforma::Aguardavel aguardavel, QObject* dono) {
#ifdef Q_OS_WIN
    return new QWinEventNotifier(aguardavel, dono);
#else
    return new QSocketNotifier(aguardavel, QSocketNotifier::Read, dono);
#endif
}

// Stops the watch at once (its descriptor may be closed right after) and lets it go from the
// event loop, since it may be the one whose signal is being handled.
//
// A watch is stopped from its own signal, once what it waits on has nothing more to tell: under
// Wine, a handle's watch stopped from elsewhere just as the handle turns signalled may still be
// called back once, and if it is gone by then the program crashes.
void desligar(Notificador*& notificador) {
    if (notificador == nullptr)
        return;
    notificador->setEnabled(false);
    notificador->deleteLater();
    notificador = nullptr;
}

// At the program's end, with its viewer still running: the watch is stopped but never freed,
// for that same late call back (Windows); elsewhere it goes with its owner.
void soltarNoFim(Notificador*& notificador) {
    if (notificador == nullptr)
        return;
    notificador->setEnabled(false);
#ifdef Q_OS_WIN
    notificador->setParent(nullptr);
#endif
    notificador = nullptr;
}

} // namespace

struct VigiaDosVisualizadores::Vigiado {
    Vigiado(std::unique_ptr<plataforma::InterpretadorIniciado> i, std::optional<int> jaAvisado)
        : interpretador(std::move(i)), fim(interpretador->fim()), codigoJaAvisado(jaAvisado) {}
    ~Vigiado() { desligar(erros); }
    Vigiado(const Vigiado&) = delete;
    Vigiado& operator=(const Vigiado&) = delete;

    std::unique_ptr<plataforma::InterpretadorIniciado> interpretador;
    // What tells of its end, as it was when the following began; nenhumAguardavel once the end
    // is seen (or when nothing tells of it).
    plataforma::Aguardavel fim;
    std::optional<int> codigoJaAvisado;
    Notificador* erros = nullptr;
};

// The watch on one descriptor or handle of an end, and how many followed interpreters it tells
// of: on POSIX without process descriptors, one tells of them all.
struct VigiaDosVisualizadores::VigiaDoFim {
    Notificador* notificador = nullptr;
    std::size_t interpretadores = 0;
};

VigiaDosVisualizadores::VigiaDosVisualizadores()
    : fAnterior(trocarVigiaDoInterpretador(
          [this](std::unique_ptr<plataforma::InterpretadorIniciado> interpretador,
                 std::optional<int> codigoJaAvisado) {
              vigiar(std::move(interpretador), codigoJaAvisado);
          })) {
    fVerificacao.setInterval(plataforma::InterpretadorIniciado::intervaloDeVerificacao);
    connect(&fVerificacao, &QTimer::timeout, this, &VigiaDosVisualizadores::verificarFins);
}

VigiaDosVisualizadores::~VigiaDosVisualizadores() {
    trocarVigiaDoInterpretador(std::move(fAnterior));
    for (auto& [aguardavel, vigia] : fFins)
        soltarNoFim(vigia->notificador);
    for (const auto& vigiado : fVigiados)
        soltarNoFim(vigiado->erros);
}

void VigiaDosVisualizadores::vigiar(
    std::unique_ptr<plataforma::InterpretadorIniciado> interpretador,
    std::optional<int> codigoJaAvisado) {
    auto vigiado = std::make_unique<Vigiado>(std::move(interpretador), codigoJaAvisado);
    Vigiado* alvo = vigiado.get();
    fVigiados.push_back(std::move(vigiado));
    if (alvo->interpretador->verificarDeTempoEmTempo() && !fVerificacao.isActive())
        fVerificacao.start();
    // Both watches signal as long as what they wait on is ready, also when it was ready before
    // they were set.
    if (alvo->fim != plataforma::nenhumAguardavel) {
        std::unique_ptr<VigiaDoFim>& vigiaDoFim = fFins[alvo->fim];
        if (!vigiaDoFim) {
            vigiaDoFim = std::make_unique<VigiaDoFim>();
            vigiaDoFim->notificador = notificadorPara(alvo->fim, this);
            connect(vigiaDoFim->notificador, &Notificador::activated, this,
                    [this, fim = alvo->fim] { atenderFim(fim); });
        }
        ++vigiaDoFim->interpretadores;
    }
    if (alvo->interpretador->lendoErros()) {
        alvo->erros = notificadorPara(alvo->interpretador->erros(), this);
        connect(alvo->erros, &Notificador::activated, this,
                [this, alvo] { atender(*alvo, false); });
    }
}

void VigiaDosVisualizadores::atenderFim(plataforma::Aguardavel fim) {
    std::vector<Vigiado*> afetados;
    for (const auto& vigiado : fVigiados)
        if (vigiado->fim == fim)
            afetados.push_back(vigiado.get());
    for (Vigiado* vigiado : afetados)
        atender(*vigiado, true);
}

void VigiaDosVisualizadores::verificarFins() {
    std::vector<Vigiado*> incertos;
    for (const auto& vigiado : fVigiados)
        if (vigiado->interpretador->verificarDeTempoEmTempo())
            incertos.push_back(vigiado.get());
    if (incertos.empty())
        fVerificacao.stop();
    for (Vigiado* vigiado : incertos)
        atender(*vigiado, true);
}

void VigiaDosVisualizadores::atender(Vigiado& vigiado, bool doFim) {
    plataforma::InterpretadorIniciado& interpretador = *vigiado.interpretador;
    const bool concluido = doFim ? interpretador.atenderFim() : interpretador.atenderErros();
    // Seen here or, where one watch tells of several, while another was looked at.
    if (interpretador.terminou() && vigiado.fim != plataforma::nenhumAguardavel)
        largarFim(std::exchange(vigiado.fim, plataforma::nenhumAguardavel));
    if (!interpretador.lendoErros())
        desligar(vigiado.erros);
    if (!concluido)
        return;
    const plataforma::FinalDoFluxo& final = interpretador.finalDosErros();
    const bool jaAvisado =
        vigiado.codigoJaAvisado && interpretador.codigoDeSaida() == vigiado.codigoJaAvisado;
    std::string aviso = jaAvisado ? std::string()
                                  : avisoDeFalhaDoVisualizador(interpretador.codigoDeSaida(),
                                                               final.texto(), final.cortado());
    std::erase_if(fVigiados, [&vigiado](const auto& item) { return item.get() == &vigiado; });
    if (aviso.empty())
        return;
    fAvisos.push_back(std::move(aviso));
    // Shown from the event loop, not from inside the watch's signal.
    QMetaObject::invokeMethod(this, &VigiaDosVisualizadores::mostrarAvisos, Qt::QueuedConnection);
}

// One interpreter fewer for the watch on `fim`, which stops with its last.
void VigiaDosVisualizadores::largarFim(plataforma::Aguardavel fim) {
    const auto vigia = fFins.find(fim);
    if (vigia == fFins.end() || --vigia->second->interpretadores > 0)
        return;
    desligar(vigia->second->notificador);
    fFins.erase(vigia);
}

void VigiaDosVisualizadores::mostrarAvisos() {
    if (fMostrando)
        return; // the loop below takes it after the warning on screen
    if (FormMens != nullptr) {
        // Another message is open: the warnings wait until its window is gone.
        connect(FormMens, &QObject::destroyed, this, &VigiaDosVisualizadores::mostrarAvisos,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    fMostrando = true;
    while (!fAvisos.empty()) {
        const std::string aviso = std::move(fAvisos.front());
        fAvisos.pop_front();
        Mensagem(aviso, Advertencia);
    }
    fMostrando = false;
}
