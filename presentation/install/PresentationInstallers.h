#pragma once

// The start-up steps of the presentation services. Each registers, with the
// start-up object, the installer that creates its service, initialises it and
// publishes it on the facade. Call them before the engine boots.
void RegisterLocalisationInstaller();
void RegisterHapticsInstaller();
void RegisterAudioInstaller();
// Lets the core show pop-ups: the info pop-up of core UI, the connection
// gate's force-connection pop-up, and the input gate's pop-up comparison.
void RegisterPopUpHooks();
// Local notifications take their titles and texts from the localisation.
void RegisterNotificationTexts();
// The consent form in the window and the consent texts.
void RegisterConsentPresentation();

// Every installer of this folder.
void RegisterPresentationInstallers();
