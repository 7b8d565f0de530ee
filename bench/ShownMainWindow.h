#pragma once
// The main window as start-up makes it on the catalogue beside the executable, shown, for the
// benches that drive the windows; the catalogue and the price start afresh.

#include "platform/widgets/Application.h"
// Ahead of the global Catalogue of ui/MainUnit.h: GCC warns of an enumerator of that name
// declared after it as shadowing it.
#include "pricing/Comparison.h"
#include "pricing/PriceSplit.h"
#include "ui/MainUnit.h"

#include <QtTest>

#include <memory>

inline bool ShowMainWindow(std::unique_ptr<vopra::TApplication>& application)
{
    vopra::Catalogue = vopra::TCatalogue{};
    vopra::CurrentTotal = vopra::InitialTotal;
    application = std::make_unique<vopra::TApplication>();
    application->MainFormOnTaskBar = true;
    application->CreateForm(vopra::MainForm);
    vopra::MainForm->show();
    return QTest::qWaitForWindowExposed(vopra::MainForm);
}
