/*
 * Builds the About box: the program's icon, name and version beside the instrument models it
 * serves, with one OK button that accepts the dialog.
 */
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/AppResources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    // Must come before the pixmap below: until the resources are registered, the ":/" path finds
    // nothing and the icon stays empty.
    InitAppResources();
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("About VelL_Vavirura930/940"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/vellcomm.png"))
                        .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* title = new QLabel(QStringLiteral("VelL_Vavirura930/940"), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    auto* appliesTo = new QLabel(QStringLiteral("本软件适用于:"), this);
    auto* models = new QLabel(QStringLiteral("Vavirura 930 total station\n"
                                             "Vavirura 940 total station\n"
                                             "Vavirura 930R reflectorless\n"
                                             "Vavirura 940R reflectorless"),
                              this);
    models->setObjectName(QStringLiteral("aboutModels"));
    // VELLCOMM_VERSION comes from the build and must be a string literal, as QStringLiteral
    // requires.
    auto* version =
        new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(VELLCOMM_VERSION)), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Column 0 holds the icon across the title and version rows; row 2 puts the top-aligned label
    // beside the four model lines; the buttons span all three columns at the bottom.
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(version, 1, 1, 1, 2);
    layout->addWidget(appliesTo, 2, 1, Qt::AlignTop);
    layout->addWidget(models, 2, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);
}
