#include "app/entry.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "config/command_line.h"
#include "config/settings.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sheet_geometry.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/display_loss.h"
#include "platform/process.h"
#include "platform/window.h"
#include "play/autosave.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"

namespace {

// A failed start is one log line and exit code 1; what already runs is left to
// the libraries' own exit handlers. Written as an error, so it reaches
// standard error when there is no log file.
int FailStart(const char* text)
{
    WriteLog(text, 2);
    FlushSettings();  // a display choice of the command line is kept all the same
    return 1;
}

void StartGameClock()
{
    uint32_t t = PlatformTimeMs();
    GameClock.now = t;
    GameClock.last = t;
}

// One line naming the signal that asked the game to end, if one did.
void LogQuitSignal()
{
    int signal = QuitSignal();
    if (signal != 0)
        WriteLog(std::string("Received ") + QuitSignalName(signal) + ": the game ends as if its window was closed", 0);
}

// The display connection is gone (the X server or the Wayland compositor
// ended under the game). The
// game is saved as on any quit and the services that need no display are
// taken down; Allegro is left alone, as every call of it may talk to X.
void EndAfterDisplayLoss()
{
    WriteLog(std::string("The display connection was lost (") + DisplayLossCause() +
                 "): the game ends as if it was quit",
             1);
    if (GameInPlay)
        SaveGame();
    FlushSettings();
    SoundSystem::Shutdown();
    ShutdownFonts();
    WriteLog("Shut down after the loss of the display", 0);
}

// Alt+Enter's choice of fullscreen or window is the next start's too.
void RememberDisplayMode(bool fullscreen)
{
    SetSetting(SETTING_DISPLAY, fullscreen ? DISPLAY_SETTING_FULLSCREEN : DISPLAY_SETTING_WINDOW);
}

void Shutdown()
{
    StopSaveWriter();            // the write in hand finished, the writer thread ended
    ReleaseImageSet();               // the loaded pictures, while Allegro can still free them
    ShutdownGraphics();              // back buffer, screen, Allegro
    SoundSystem::Shutdown();         // every channel stopped, audio layer down
    std::printf("Shutting down Allegro Input\n");
    std::fflush(stdout);
    remove_keyboard();
    ShutdownFonts();                 // FreeType handle
}

}  // namespace

uint32_t PresentTitlePicture()
{
    ClearBackBuffer();
    GetImage(IMAGE_TITLE)->Draw(TITLE_PICTURE_X, TITLE_PICTURE_Y);
    PresentFrame();
    return PlatformTimeMs();
}

void HoldTitlePicture(uint32_t presented)
{
    SoundSystem::Play(SOUND_TITLE);
    // Nothing but the title picture and music is needed before the menu: the
    // other pictures, the effects and the ambient tracks are read while the
    // picture shows, within its time, not before it.
    LoadImageSet();
    SoundSystem::LoadAmbientTracks();
    ShowTitlePictureScreen(presented);
}

int RunGame()
{
    // Before any file is opened: closed standard descriptors point at
    // /dev/null, so the log or the X connection cannot take them.
    ReopenClosedStandardDescriptors();
    // A reader of our output that goes away does not end the game.
    IgnoreBrokenPipe();
    // SIGTERM, SIGINT and SIGHUP quit like the close button from here on.
    InstallQuitSignals();
    // Lines reach a pipe (or a terminal) as they are written.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    StartupSettings settings;

    // The log first, so every later failure can be written.
    OpenLog(settings.logFileName);

    // The player's settings, read once; the display options of the command
    // line win over the file and are remembered as the last choice.
    LoadSettings();
    ApplyDisplayChoice(ChosenDisplay);
    // A gamecontrollerdb.txt beside settings.ini adds the player's pad
    // mappings to SDL's own when the controllers start with the window.
    const std::string settingsFile = SettingsFilePath();
    LoadControllerMappings(settingsFile.substr(0, settingsFile.rfind('/')));
    // The window opens as the settings now say; its title is the product
    // name, a blank and an empty version text.
    settings.fullscreen = GetSetting(SETTING_DISPLAY) == DISPLAY_SETTING_FULLSCREEN;
    settings.scale = GetSetting(SETTING_SCALE);
    settings.renderer = GetSetting(SETTING_RENDERER);
    settings.windowTitle = "Vantrell ";

    // Window, back buffer and the title picture, which shows at once: what
    // starts after it (fonts, sound) is not needed to see it.
    if (!GraphicsStarted) {
        BackBuffer = new ClientGraphic();
        ScreenGraphic = new ClientGraphic();
        if (StartGraphics(settings) != 0)
            return FailStart("Failed to initialize graphics. Terminating program.");
        InstallDisplayLossHandler(EndAfterDisplayLoss);
        SetFullscreenListener(RememberDisplayMode);
        // The title picture alone; the rest of the set loads while it shows.
        // Missing images only leave those surfaces empty.
        LoadTitlePicture();
        GraphicsStarted = true;
    }
    uint32_t titlePresented = PresentTitlePicture();

    // Keyboard.
    if (StartInput() != 0)
        return FailStart("Failed to initialize input. Terminating program.");

    // Should a library have put its own handlers on SIGTERM and SIGINT, which
    // would end the process at once, the quit signals go back to the close
    // request.
    InstallQuitSignals();

    // Font handler.
    if (StartFonts() != 0)
        return FailStart("Failed to initialize fonts. Terminating program.");

    // Sound system and the title music, which starts playing as soon as it
    // is read, over the picture already shown; the effects and the ambient
    // tracks are read after it.
    if (SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst) != 0)
        return FailStart("Failed to initialize audio. Terminating program.");
    // The volumes and the mute of the settings, before the first sound plays.
    ApplySoundSettings();

    std::srand(PlatformTimeMs());
    FillDirectionTables();
    StartGameClock();

    // The two seconds of the title picture count from its presentation;
    // the loop runs from there, through the menu and the games played, until
    // the player leaves.
    HoldTitlePicture(titlePresented);
    RunMainLoop();
    // A game that was played is saved when the player quits it (and every
    // few minutes of play meanwhile); a finished one is not.
    if (GameInPlay)
        SaveGame();
    GameInPlay = false;

    // The settings' last change is on disk before anything can end the
    // process; after the quit save a further quit signal may hurry the end.
    FlushSettings();
    MarkQuitSaveDone();
    LogQuitSignal();
    Shutdown();
    return 0;
}
