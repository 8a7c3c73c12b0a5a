/*
 * Declares the whole command line, parses it once and hands the filled option structs to the one
 * command that was asked for. Parsing writes into local variables; the code after it checks what
 * the parser could not, copies the optional texts over and returns the command's exit status. With
 * no subcommand the game itself runs headless. Error messages for bad input go to standard error,
 * and the status then is 2.
 */
#include "app/cli.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_faults.h"
#include "app/asset_check.h"
#include "app/autopilot/campaign.h"
#include "app/autopilot/progress_line.h"
#include "app/components_listing.h"
#include "app/display_check.h"
#include "app/exit_status.h"
#include "app/fmt/fmt_command.h"
#include "app/game_version.h"
#include "app/headless_run.h"
#include "app/option_checks.h"
#include "app/replay/replay_run.h"
#include "app/script/runner.h"
#include "platform/engine/log.h"

namespace sp {
namespace {

// Game seconds a headless run may last: more than eleven days of play.
constexpr double kMaxSeconds = 1e6;

}  // namespace

int runCommandLine(int argc, char** argv, ReplayWatcher watcher) {
  CLI::App app{"Saddle Patrol: a mounted police officer's twelve missions, run headless.",
               "saddle-patrol"};
  app.set_version_flag("--version", kGameVersion);
  // The parser keeps references to these variables and fills them during parse(), so each must be
  // declared in this function's scope and outlive that call. A variable whose option is not given
  // keeps its initial value, which is how the defaults work.
  HeadlessOptions options;
  std::string dataDir;
  app.add_option("--seconds", options.seconds,
                 "Seconds of game time to run, menus and paused screens included (default 30)")
      ->check(numberWithin(0, kMaxSeconds, "seconds"));
  app.add_option("--frames", options.frames, "Frames to run instead of --seconds")
      ->check(numberWithin(0, static_cast<double>(replay::kMaxFrames), "frames"));
  app.add_option("--seed", options.seed, "Seed of the random draws, for repeatable runs")
      ->check(seedNumber());
  // The text stays empty when the option is absent, and options.dataDir is then left untouched
  // further down.
  app.add_option("--data-dir", dataDir,
                 "Folder of the saved progress (default $SADDLE_PATROL_DATA, else "
                 "$XDG_DATA_HOME/saddle-patrol, else ~/.local/share/saddle-patrol)");
  app.add_option("--frame-time", options.frameTime, "Real seconds per frame (default 1/60)")
      ->check(CLI::Range(replay::kMinFrameTime, replay::kMaxFrameTime));
  app.add_flag("--offline", options.offline, "Run without an internet connection");
  std::string record;
  app.add_option("--record", record,
                 "Write a replay of the run to FILE, for `saddle-patrol replay` (docs/replays.md)");
  // A vector makes the option repeatable: each use adds to the list. The texts are kept raw here
  // and go through adFaultWords only once the headless run is chosen.
  std::vector<std::string> adFaults;
  app.add_option("--ads", adFaults,
                 "A fault of the simulated ad networks, as after `ads` in a script (repeatable): "
                 "--ads \"primary init-fail always\" --ads \"video skip\"");

  // Each subcommand has options of its own, even where the names match. In `script FILE --seed 5`
  // the 5 goes to scriptOptions.seed; a --seed before the word `script` goes to options.seed,
  // which only the headless run reads.
  CLI::App* script = app.add_subcommand(
      "script", "Run a scenario script that plays the game and checks what the player sees");
  std::string scriptFile;
  std::string scriptDataDir;
  script::ScriptOptions scriptOptions;
  // A required option of a subcommand is demanded only when that subcommand is used, so the plain
  // headless run needs no FILE.
  script->add_option("FILE", scriptFile, "The script (see docs/scenarios.md)")->required();
  script->add_option("--data-dir", scriptDataDir,
                     "Folder of the saved progress (default: a fresh temporary folder, removed "
                     "afterwards)");
  script->add_option("--seed", scriptOptions.seed, "Seed of the random draws (default 0)")
      ->check(seedNumber());
  script->add_flag("--log", scriptOptions.echoLog, "Print the game's diagnostic lines");

  CLI::App* components = app.add_subcommand(
      "components", "List every component type and static class with its fields and operations");
  CLI::App* check = app.add_subcommand(
      "check",
      "Build every scene and template (or the named ones) without running them and list every "
      "problem: references, operations, delayed calls, list lengths");
  CheckOptions checkOptions;
  check->add_option("NAME", checkOptions.names, "Scenes or templates to check (default: all)");
  check->add_option("--assets", checkOptions.assetsDir,
                    "The assets folder (default $SP_ASSETS, else the source tree's assets/)");
  CLI::App* fmtCommand = app.add_subcommand(
      "fmt",
      "Rewrite scene, template and settings files in their canonical form (docs/scene_format.md)");
  FmtOptions fmtOptions;
  fmtCommand->add_option("FILE", fmtOptions.files,
                         "Files or assets folders (default: the assets folder)");
  fmtCommand->add_flag("--check", fmtOptions.check, "Rewrite nothing; name each file that differs");
  CLI::App* campaign = app.add_subcommand(
      "campaign", "Play the missions from a fresh start through the player's controls alone");
  autopilot::CampaignOptions campaignOptions;
  // The default is a text like the user's own and goes through parseMissionRange too, so there is
  // one path for both. Keep it valid and in step with the help text.
  std::string missions = "1-12";
  std::string campaignDataDir, campaignReport;
  campaign->add_option("--missions", missions, "The missions to play, A-B (default 1-12)");
  campaign
      ->add_option("--mount", campaignOptions.mount,
                   "The mount to ride, 1 to 3 (default 1); a locked one is first earned with "
                   "coin videos and missions, then unlocked")
      ->check(CLI::Range(1, 3));
  campaign->add_option("--seed", campaignOptions.seed, "Seed of the random draws (default 0)")
      ->check(seedNumber());
  campaign->add_option("--data-dir", campaignDataDir,
                       "Folder of the saved progress (default: a fresh temporary folder)");
  campaign->add_flag("--no-save", campaignOptions.noSave,
                     "Read the saved progress but save nothing (needed for a read-only folder)");
  campaign->add_option("--report", campaignReport, "Write the JSON Lines timeline to this file");
  campaign->add_flag("--realtime", campaignOptions.realtime, "Pace the frames to the clock");
  std::vector<std::string> campaignAdFaults;
  campaign->add_option("--ads", campaignAdFaults,
                       "A fault of the simulated ad networks, as for the headless game "
                       "(repeatable)");
  std::string campaignRecord;
  campaign->add_option("--record", campaignRecord, "Write a replay of the campaign to FILE");
  // This default is also looked up by parseSkill after parsing, so it must remain a name which
  // that function knows.
  std::string campaignSkill = "perfect";
  campaign->add_option("--skill", campaignSkill,
                       "How well the bot plays: novice, average, expert or perfect (default)");
  CLI::App* replayCommand = app.add_subcommand(
      "replay",
      "Play a recorded run headless; exit status 0 only when it ends in its recorded "
      "state hash, 1 when it ends elsewhere");
  std::string replayFile;
  replay::PlayOptions replayOptions;
  bool replayWindow = false;
  replayCommand->add_option("FILE", replayFile, "The replay (see docs/replays.md)")->required();
  replayCommand->add_flag("--window", replayWindow, "Watch it in a window");
  replayCommand->add_flag("--log", replayOptions.echoLog, "Print the game's diagnostic lines");
  replayCommand->add_option(
      "--assets", replayOptions.assetsDir,
      "The assets folder (default $SP_ASSETS, else the source tree's assets/)");
  app.footer(
      std::string("saddle-patrol play [OPTIONS]: the game in a window, to play by hand (in a build "
                  "with the window client; saddle-patrol play --help)\n\n") +
      kExitStatusHelp);
  // Zero subcommands are allowed because the headless run has no name of its own; the maximum of
  // one means that a single parsed() test below can succeed.
  app.require_subcommand(0, 1);

  try {
    // A value that fails its check() throws here as a ParseError as well, so the branches below
    // see only numbers within the declared ranges.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are the successes among the parser's exits.
    return app.exit(e) == 0 ? kExitSuccess : kExitBadInput;
  }
  if (script->parsed()) {
    // Copied only when there is a text, so that the script options keep their own default
    // otherwise. An explicit `--data-dir ""` therefore counts as not given.
    if (!scriptDataDir.empty()) scriptOptions.dataDir = scriptDataDir;
    return script::runScript(scriptFile, scriptOptions, std::cout);
  }
  if (campaign->parsed()) {
    // Fills the first and last mission in place and returns an error text; an empty text means
    // that the range was accepted.
    if (auto error = autopilot::parseMissionRange(missions, campaignOptions.firstMission,
                                                  campaignOptions.lastMission);
        !error.empty()) {
      std::cerr << "--missions " << missions << ": " << error << "\n";
      return kExitBadInput;
    }
    // The parser takes any word for --skill, so an unknown name is caught here, before the
    // campaign starts.
    const auto skill = autopilot::parseSkill(campaignSkill);
    if (!skill) {
      std::cerr << "--skill " << campaignSkill << ": expected novice, average, expert or perfect\n";
      return 2;
    }
    campaignOptions.skill = *skill;
    if (!campaignDataDir.empty()) campaignOptions.dataDir = campaignDataDir;
    if (!campaignReport.empty()) campaignOptions.report = campaignReport;
    if (!campaignRecord.empty()) campaignOptions.record = campaignRecord;
    campaignOptions.adFaults = adFaultWords(campaignAdFaults);
    // The progress bar is for a terminal only: with standard output sent to a file or a pipe it
    // stays off, and the width is not asked for.
    campaignOptions.progressBar = isatty(STDOUT_FILENO) == 1;
    if (campaignOptions.progressBar) campaignOptions.columns = autopilot::terminalColumns();
    return autopilot::runCampaign(campaignOptions, std::cout, std::cerr);
  }
  if (replayCommand->parsed()) {
    if (replayWindow) {
      // The watcher is a plain function pointer that is null by default, so it must be tested
      // before the call. This comes ahead of the display test, so a build without a window client
      // says so even where there is no display.
      if (!watcher) {
        std::cerr << "replay --window: this build has no window client; run the replay without "
                     "--window to play it headless\n";
        return kExitBadInput;
      }
      if (auto missing = missingDisplay(); !missing.empty()) {
        std::cerr << "replay --window: " << missing << "\n";
        return kExitBadInput;
      }
      return watcher(replayFile, replayOptions, std::cout);
    }
    return replay::runReplay(replayFile, replayOptions, std::cout);
  }
  if (fmtCommand->parsed()) return runFmt(fmtOptions, std::cout, std::cerr);
  // The result is reduced to 0 or 1 rather than returned as it is: a process status keeps only its
  // low eight bits, so a result of 256 would reach the shell as 0, a success.
  if (check->parsed())
    return checkAssets(checkOptions, std::cout) == 0 ? kExitSuccess : kExitFailed;
  if (components->parsed()) {
    listComponents(std::cout);
    return 0;
  }
  // Reached only when no subcommand was parsed, so the top-level options apply from here on.
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!record.empty()) options.record = record;
  options.adFaults = adFaultWords(adFaults);
  return runHeadless(options);
}

}  // namespace sp
