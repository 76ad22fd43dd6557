/*
 * Creates the main form's skinning component with only system-menu and minimise border icons, no
 * icon and an 870 by 515 client, and joins a menu bar to it.
 */
#include "app/MainFormSkinning.h"

#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"

TlxLumivex* AddMainFormSkinning(TCustomForm* AForm) {
    auto* lumivex = new TlxLumivex(AForm);
    lumivex->SetBorderIcons({TlxBorderIcon::biSystemMenu, TlxBorderIcon::biMinimize});
    lumivex->SetShowIcon(false);
    // The client size kept across frames of other skins.
    lumivex->SetClientWidth(870);
    lumivex->SetClientHeight(515);
    return lumivex;
}

void AttachMainMenuBar(TlxLumivex* ALumivex, TlxSkinMainMenuBar* ABar) {
    // If either pointer is null, nothing is joined; otherwise each side is told of the other.
    if (!ALumivex || !ABar) return;
    ABar->SetLumivex(ALumivex);
    ALumivex->SetMainMenuBar(ABar);
}
