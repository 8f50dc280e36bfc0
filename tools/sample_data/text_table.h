// The sample data's text table: the engine's vocabulary, every text a player sees. One entry a line, its
// number in the comment before it and, after it, the name under which the engine's code refers to it
// (a constant TXT_<name> holding the number). Texts are as shown: newline and tab stand as they are
// and the text writer turns them into the file's escapes. The second game's "zorvane.tex" holds all
// 649 entries; the first game's own file the first 621 (the entries after them are second-game texts).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zvsample {

// Holds the game texts as one compile-time array in which an entry's position is its number,
// together with the two counts that say how much of it each game's file takes. The sample builder
// copies a leading run of the array into strings and hands them to the text writer, once per
// count, so both files share the same numbering from 0 up. The checks at the end run during
// compilation in every source file that includes this header, so a table with a gap or a shift in
// a pinned entry stops the build before a data file can be written.
inline constexpr std::size_t TEXT_ENTRIES_SECOND_GAME = 649;
// The first game's file is a plain prefix of the table: 621 entries are numbers 0 to 620, so
// "Saved game" is its last text and "Guide-Bot" at 621 the first one left out. The remaining 649 -
// 621 = 28 entries, 621 to 648, go to the second game alone. A text for both games therefore has
// to stand below this boundary, and inserting or removing an entry there moves the boundary too.
// The value must not exceed the table size, because the copy adds it to the begin iterator without
// a range check.
inline constexpr std::size_t TEXT_ENTRIES_FIRST_GAME = 621;

// The array index alone gives an entry its number; the numbers in the comments are not seen by the
// compiler. Inserting or removing a line renumbers each entry after it, so changing a text in
// place is the edit that leaves the numbering alone. Equal texts such as "Level" at 74 and 230 are
// separate entries and must not be merged. Trailing spaces, as in "Shield bonus: ", belong to the
// text. The explicit size makes too many initialisers a compile error, while too few compile here
// and leave null pointers at the end.
inline constexpr std::array<const char *, TEXT_ENTRIES_SECOND_GAME> TEXT_TABLE = {
	/* 000 */ "New Game",                                           // TXT_NEW_GAME
	/* 001 */ "Load Game",                                          // TXT_LOAD_GAME
	/* 002 */ "Save Game",                                          // TXT_SAVE_GAME
	/* 003 */ "Multiplayer",                                        // TXT_MULTIPLAYER
	/* 004 */ "Options",                                            // TXT_OPTIONS
	/* 005 */ "Change Pilot",                                       // TXT_CHANGE_PILOT
	/* 006 */ "View Demo",                                          // TXT_VIEW_DEMO
	/* 007 */ "High Scores",                                        // TXT_HIGH_SCORES
	/* 008 */ "Credits",                                            // TXT_CREDITS
	/* 009 */ "Quit",                                               // TXT_QUIT
	/* 010 */ "Could not start the video mode (error %d).",         // TXT_GR_INIT_FAILED
	/* 011 */ "Loading...",                                         // TXT_LOADING
	/* 012 */ "Difficulty",                                         // TXT_DIFFICULTY
	/* 013 */ "Novice",                                             // TXT_DIFFICULTY_0 (13-17: the five difficulty names, easiest first)
	/* 014 */ "Easy",
	/* 015 */ "Normal",
	/* 016 */ "Hard",
	/* 017 */ "Deadly",
	/* 018 */ "Choose a difficulty",                                // TXT_CHOOSE_DIFFICULTY
	/* 019 */ "Start on any level from 1 to",                       // TXT_START_ANY_LEVEL
	/* 020 */ "That is not a valid level number.",                  // TXT_INVALID_LEVEL
	/* 021 */ "Enter a name for the new pilot:",                    // TXT_ENTER_PILOT_NAME
	/* 022 */ "<Create a new pilot>",                               // TXT_CREATE_NEW_PILOT
	/* 023 */ "Select a pilot\n<Ctrl-D> deletes",                   // TXT_SELECT_PILOT
	/* 024 */ "Pilot",                                              // TXT_PILOT
	/* 025 */ "already exists!",                                    // TXT_ALREADY_EXISTS
	/* 026 */ "Delete pilot",                                       // TXT_DELETE_PILOT
	/* 027 */ "Couldn't",                                           // TXT_COULDNT
	/* 028 */ "Delete demo",                                        // TXT_DELETE_DEMO
	/* 029 */ "No demo files",                                      // TXT_NO_DEMO_FILES
	/* 030 */ "were found.",                                        // TXT_WERE_FOUND
	/* 031 */ "Press F5 in a game to record a demo.",               // TXT_NO_DEMO_EXPLANATION
	/* 032 */ "Cancel",                                             // TXT_CANCEL
	/* 033 */ "Yes",                                                // TXT_YES
	/* 034 */ "No",                                                 // TXT_NO
	/* 035 */ "OK",                                                 // TXT_OK
	/* 036 */ "Are you sure?",                                      // TXT_ARE_YOU_SURE
	/* 037 */ "Press any key or button to continue...",             // TXT_PRESS_ANY_KEY
	/* 038 */ "Your ship was destroyed!",                           // TXT_SHIP_DESTROYED
	/* 039 */ "Game Over",                                          // TXT_GAME_OVER
	/* 040 */ "Score",                                              // TXT_SCORE
	/* 041 */ "Lives",                                              // TXT_LIVES
	/* 042 */ "Energy",                                             // TXT_ENERGY
	/* 043 */ "boosted to",                                         // TXT_BOOSTED_TO
	/* 044 */ "Shield",                                             // TXT_SHIELD
	/* 045 */ "Your energy is at its maximum!",                     // TXT_MAXED_OUT_ENERGY
	/* 046 */ "Your shield is at its maximum!",                     // TXT_MAXED_OUT_SHIELD
	/* 047 */ "You already have",                                   // TXT_ALREADY_HAVE
	/* 048 */ "You have no",                                        // TXT_DONT_HAVE
	/* 049 */ "No primary weapons available!",                      // TXT_NO_PRIMARY
	/* 050 */ "selected!",                                          // TXT_SELECTED
	/* 051 */ "access granted",                                     // TXT_ACCESS_GRANTED
	/* 052 */ "access denied",                                      // TXT_ACCESS_DENIED
	/* 053 */ "Blue",                                               // TXT_KEY_BLUE
	/* 054 */ "Red",                                                // TXT_KEY_RED
	/* 055 */ "Gold",                                               // TXT_KEY_GOLD
	/* 056 */ "This door is locked.",                               // TXT_DOOR_LOCKED
	/* 057 */ "Extra life!",                                        // TXT_EXTRA_LIFE
	/* 058 */ "boosted to level",                                   // TXT_LASER_BOOSTED_TO
	/* 059 */ "Your laser cannon is at its highest level!",         // TXT_LASER_MAXED
	/* 060 */ "Lvl",                                                // TXT_LEVEL_SHORT
	/* 061 */ "Quad",                                               // TXT_QUAD
	/* 062 */ "Cheater!",                                           // TXT_CHEATER
	/* 063 */ "Screenshot saved as",                                // TXT_SCREENSHOT_SAVED
	/* 064 */ "Pause",                                              // TXT_PAUSE
	/* 065 */ "Time on level",                                      // TXT_TIME_ON_LEVEL
	/* 066 */ "Total time in game",                                 // TXT_TOTAL_TIME
	/* 067 */ "Hostages on board",                                  // TXT_HOSTAGES_ON_BOARD
	/* 068 */ "Skill level",                                        // TXT_SKILL_LEVEL
	/* 069 */ "The reactor is invulnerable for",                    // TXT_REACTOR_INVULNERABLE
	/* 070 */ "The reactor is destroyed! Get out of the mine!",     // TXT_REACTOR_DESTROYED
	/* 071 */ "You died in the mine!",                              // TXT_DIED_IN_MINE
	/* 072 */ "Entering a secret level!",                           // TXT_ENTERING_SECRET
	/* 073 */ "Returning to the base level",                        // TXT_RETURNING_TO_BASE
	/* 074 */ "Level",                                              // TXT_LEVEL
	/* 075 */ "Mission",                                            // TXT_MISSION
	/* 076 */ "Choose a mission",                                   // TXT_CHOOSE_MISSION
	/* 077 */ "Level complete!",                                    // TXT_LEVEL_COMPLETE
	/* 078 */ "Secret level complete!",                             // TXT_SECRET_LEVEL_COMPLETE
	/* 079 */ "Shield bonus: ",                                   // TXT_SHIELD_BONUS
	/* 080 */ "Energy bonus: ",                                   // TXT_ENERGY_BONUS
	/* 081 */ "Hostage bonus: ",                                  // TXT_HOSTAGE_BONUS
	/* 082 */ "Skill bonus: ",                                    // TXT_SKILL_BONUS
	/* 083 */ "Total bonus: ",                                    // TXT_TOTAL_BONUS
	/* 084 */ "Full rescue bonus: ",                              // TXT_FULL_RESCUE_BONUS
	/* 085 */ "Total score: ",                                    // TXT_TOTAL_SCORE
	/* 086 */ "Hostages rescued",                                   // TXT_HOSTAGES_RESCUED
	/* 087 */ "Robots destroyed",                                   // TXT_ROBOTS_DESTROYED
	/* 088 */ "Kills",                                              // TXT_KILLS
	/* 089 */ "Deaths",                                             // TXT_DEATHS
	/* 090 */ "Efficiency",                                         // TXT_EFFICIENCY
	/* 091 */ "Press a key to fly on",                              // TXT_PRESS_KEY_TO_FLY_ON
	/* 092 */ "You have escaped the mine!",                         // TXT_ESCAPED_MINE
	/* 093 */ "Shields low!",                                       // TXT_SHIELDS_LOW
	/* 094 */ "Energy low!",                                        // TXT_ENERGY_LOW
	/* 095 */ "Invulnerability",                                    // TXT_INVULNERABILITY
	/* 096 */ "on",                                                 // TXT_ON
	/* 097 */ "off",                                                // TXT_OFF
	/* 098 */ "Cloaking Device",                                    // TXT_CLOAKING_DEVICE
	/* 099 */ "Invulnerability is wearing off...",                  // TXT_INVULNERABILITY_WEARING_OFF
	/* 100 */ "Game menu",                                          // TXT_GAME_MENU
	/* 101 */ "Resume game",                                        // TXT_RESUME_GAME
	/* 102 */ "Abort game",                                         // TXT_ABORT_GAME_ITEM
	/* 103 */ "Quit to the main menu",                              // TXT_QUIT_TO_MENU
	/* 104 */ "Do you really want to abort the game?",              // TXT_ABORT_GAME
	/* 105 */ "Saved games",                                        // TXT_SAVED_GAMES
	/* 106 */ "Restore this game?",                                 // TXT_RESTORE_THIS_GAME
	/* 107 */ "Choose a slot to save into",                         // TXT_CHOOSE_SAVE_SLOT
	/* 108 */ "Choose a game to restore",                           // TXT_CHOOSE_RESTORE_SLOT
	/* 109 */ "Game saved.",                                        // TXT_GAME_SAVED
	/* 110 */ "Game restored.",                                     // TXT_GAME_RESTORED
	/* 111 */ "-empty-",                                            // TXT_EMPTY_ENTRY
	/* 112 */ "Enter a description:",                               // TXT_ENTER_DESCRIPTION
	/* 113 */ "Overwrite this saved game?",                         // TXT_OVERWRITE_SAVE
	/* 114 */ "Could not save the game.",                           // TXT_SAVE_FAILED
	/* 115 */ "Could not restore the game.",                        // TXT_RESTORE_FAILED
	/* 116 */ "This saved game comes from another version of the game.", // TXT_SAVE_WRONG_VERSION
	/* 117 */ "Quick save",                                         // TXT_QUICK_SAVE
	/* 118 */ "Quick load",                                         // TXT_QUICK_LOAD
	/* 119 */ "Restore the last saved game?",                       // TXT_RESTORE_LAST_SAVE
	/* 120 */ "Sound effects volume",                               // TXT_SFX_VOLUME
	/* 121 */ "Music volume",                                       // TXT_MUSIC_VOLUME
	/* 122 */ "Reverse stereo",                                     // TXT_REVERSE_STEREO
	/* 123 */ "Controls",                                           // TXT_CONTROLS
	/* 124 */ "Customize Keyboard",                                 // TXT_CUSTOMIZE_KEYBOARD
	/* 125 */ "Brightness",                                         // TXT_BRIGHTNESS
	/* 126 */ "Detail level",                                       // TXT_DETAIL_LEVEL
	/* 127 */ "Low",                                                // TXT_DETAIL_LOW (126-130: the detail levels)
	/* 128 */ "Medium",
	/* 129 */ "High",
	/* 130 */ "Maximum",
	/* 131 */ "Custom",                                             // TXT_DETAIL_CUSTOM
	/* 132 */ "Turn left/right",                                    // TXT_AXIS_TURN (132-136: the five axes, 137 the throttle)
	/* 133 */ "Pitch up/down",
	/* 134 */ "Slide left/right",
	/* 135 */ "Slide up/down",
	/* 136 */ "Bank left/right",
	/* 137 */ "Throttle",                                           // TXT_AXIS_THROTTLE
	/* 138 */ "Invert mouse",                                       // TXT_INVERT_MOUSE
	/* 139 */ "Invert joystick",                                    // TXT_INVERT_JOYSTICK
	/* 140 */ "Joystick dead zone",                                 // TXT_JOYSTICK_DEADZONE
	/* 141 */ "Calibrate joystick",                                 // TXT_CALIBRATE_JOYSTICK
	/* 142 */ "Move the joystick to the top left and press a button.", // TXT_CALIBRATE_TOP_LEFT
	/* 143 */ "Move the joystick to the bottom right and press a button.", // TXT_CALIBRATE_BOTTOM_RIGHT
	/* 144 */ "Centre the joystick and press a button.",            // TXT_CALIBRATE_CENTRE
	/* 145 */ "Calibration done.",                                  // TXT_CALIBRATION_DONE
	/* 146 */ "Keyboard",                                           // TXT_KEYBOARD
	/* 147 */ "Mouse",                                              // TXT_MOUSE
	/* 148 */ "Joystick",                                           // TXT_JOYSTICK
	/* 149 */ "Press a new key for",                                // TXT_PRESS_NEW_KEY
	/* 150 */ "That key is already used by",                        // TXT_KEY_ALREADY_USED
	/* 151 */ "Reset to defaults",                                  // TXT_RESET_DEFAULTS
	/* 152 */ "Cockpit",                                            // TXT_COCKPIT
	/* 153 */ "Full screen",                                        // TXT_FULL_SCREEN
	/* 154 */ "Status bar",                                         // TXT_STATUS_BAR
	/* 155 */ "Letterbox",                                          // TXT_LETTERBOX
	/* 156 */ "Rear view",                                          // TXT_REAR_VIEW
	/* 157 */ "Automap",                                            // TXT_AUTOMAP
	/* 158 */ "Fire primary",                                       // TXT_CONTROL_FIRE_PRIMARY (158-187: the names of the controls)
	/* 159 */ "Fire secondary",
	/* 160 */ "Fire flare",
	/* 161 */ "Accelerate",
	/* 162 */ "Reverse",
	/* 163 */ "Drop bomb",
	/* 164 */ "Cruise faster",
	/* 165 */ "Cruise slower",
	/* 166 */ "Cruise off",
	/* 167 */ "Turn left",
	/* 168 */ "Turn right",
	/* 169 */ "Pitch up",
	/* 170 */ "Pitch down",
	/* 171 */ "Slide on",
	/* 172 */ "Slide left",
	/* 173 */ "Slide right",
	/* 174 */ "Slide up",
	/* 175 */ "Slide down",
	/* 176 */ "Bank on",
	/* 177 */ "Bank left",
	/* 178 */ "Bank right",
	/* 179 */ "Cycle primary",
	/* 180 */ "Cycle secondary",
	/* 181 */ "Afterburner",
	/* 182 */ "Headlight",
	/* 183 */ "Energy to shield",
	/* 184 */ "Toggle bomb",
	/* 185 */ "Show automap",
	/* 186 */ "Rear view key",
	/* 187 */ "Primary weapon 1-5",
	/* 188 */ "Next page",                                          // TXT_NEXT_PAGE
	/* 189 */ "Previous page",                                      // TXT_PREVIOUS_PAGE
	/* 190 */ "Edit",                                               // TXT_EDIT
	/* 191 */ "Delete",                                             // TXT_DELETE
	/* 192 */ "Rename",                                             // TXT_RENAME
	/* 193 */ "Move up",                                            // TXT_MOVE_UP
	/* 194 */ "Move down",                                          // TXT_MOVE_DOWN
	/* 195 */ "Enabled",                                            // TXT_ENABLED
	/* 196 */ "Disabled",                                           // TXT_DISABLED
	/* 197 */ "Default",                                            // TXT_DEFAULT
	/* 198 */ "None",                                               // TXT_NONE
	/* 199 */ "Please wait...",                                     // TXT_PLEASE_WAIT
	/* 200 */ "Error",                                              // TXT_ERROR
	/* 201 */ "This pilot file was written by an older version of the game and cannot be used.", // TXT_PILOT_FILE_TOO_OLD
	/* 202 */ "Warning",                                            // TXT_WARNING
	/* 203 */ "Not enough memory.",                                 // TXT_NOT_ENOUGH_MEMORY
	/* 204 */ "Could not read the file.",                           // TXT_READ_FAILED
	/* 205 */ "Could not write the file.",                          // TXT_WRITE_FAILED
	/* 206 */ "The file is damaged.",                               // TXT_FILE_DAMAGED
	/* 207 */ "The level could not be loaded.",                     // TXT_LEVEL_LOAD_FAILED
	/* 208 */ "The mission could not be found.",                    // TXT_MISSION_NOT_FOUND
	/* 209 */ "This mission needs a newer version of the game.",    // TXT_MISSION_TOO_NEW
	/* 210 */ "DEMO",                                               // TXT_DEMO
	/* 211 */ "Recording demo",                                     // TXT_RECORDING_DEMO
	/* 212 */ "Playing demo",                                       // TXT_PLAYING_DEMO
	/* 213 */ "Paused",                                             // TXT_PAUSED
	/* 214 */ "Fast forward",                                       // TXT_FAST_FORWARD
	/* 215 */ "Rewind",                                             // TXT_REWIND
	/* 216 */ "Demo recording stopped.",                            // TXT_DEMO_STOPPED
	/* 217 */ "Name for the demo file:",                            // TXT_DEMO_FILE_NAME
	/* 218 */ "Demo saved as",                                      // TXT_DEMO_SAVED
	/* 219 */ "This demo is damaged and cannot be played.",         // TXT_DEMO_DAMAGED
	/* 220 */ "Anarchy",                                            // TXT_MODE_ANARCHY (220-227: the game modes)
	/* 221 */ "Team Anarchy",
	/* 222 */ "Robo Anarchy",
	/* 223 */ "Cooperative",
	/* 224 */ "Capture the Flag",
	/* 225 */ "Hoard",
	/* 226 */ "Team Hoard",
	/* 227 */ "Bounty",
	/* 228 */ "Game name",                                          // TXT_GAME_NAME
	/* 229 */ "Mission",                                            // TXT_NET_MISSION
	/* 230 */ "Level",                                              // TXT_NET_LEVEL
	/* 231 */ "Max players",                                        // TXT_MAX_PLAYERS
	/* 232 */ "Kill goal",                                          // TXT_KILL_GOAL
	/* 233 */ "Time limit",                                         // TXT_TIME_LIMIT
	/* 234 */ "Reactor invulnerable time",                          // TXT_REACTOR_INVULNERABLE_TIME
	/* 235 */ "Players",                                            // TXT_PLAYERS
	/* 236 */ "Waiting for players...",                             // TXT_WAITING_FOR_PLAYERS
	/* 237 */ "Join game",                                          // TXT_JOIN_GAME
	/* 238 */ "Starting the game...",                               // TXT_STARTING_GAME
	/* 239 */ "Connecting...",                                      // TXT_CONNECTING
	/* 240 */ "The connection was lost.",                           // TXT_CONNECTION_LOST
	/* 241 */ "The host has ended the game.",                       // TXT_HOST_ENDED_GAME
	/* 242 */ "has joined the game.",                               // TXT_HAS_JOINED
	/* 243 */ "has left the game.",                                 // TXT_HAS_LEFT
	/* 244 */ "has reconnected.",                                   // TXT_HAS_RECONNECTED
	/* 245 */ "was destroyed by",                                   // TXT_WAS_DESTROYED_BY
	/* 246 */ "destroyed",                                          // TXT_DESTROYED
	/* 247 */ "destroyed their own ship!",                          // TXT_SELF_DESTROYED
	/* 248 */ "was destroyed by a robot!",                          // TXT_DESTROYED_BY_ROBOT
	/* 249 */ "was destroyed by the reactor!",                      // TXT_DESTROYED_BY_REACTOR
	/* 250 */ "Score board",                                        // TXT_SCORE_BOARD
	/* 251 */ "Team",                                               // TXT_TEAM
	/* 252 */ "Blue team",                                          // TXT_TEAM_BLUE
	/* 253 */ "Red team",                                           // TXT_TEAM_RED
	/* 254 */ "Send message",                                       // TXT_SEND_MESSAGE
	/* 255 */ "To:",                                                // TXT_MESSAGE_TO
	/* 256 */ "Message sent.",                                      // TXT_MESSAGE_SENT
	/* 257 */ "Macro",                                              // TXT_MACRO
	/* 258 */ "The game is full.",                                  // TXT_GAME_FULL
	/* 259 */ "This game has already started.",                     // TXT_GAME_IN_PROGRESS
	/* 260 */ "Network game",                                       // TXT_NETWORK_GAME
	/* 261 */ "Closed game",                                        // TXT_CLOSED_GAME
	/* 262 */ "Recruit",                                            // TXT_RANK_0 (262-270: the pilot ranks, lowest first)
	/* 263 */ "Flyer",
	/* 264 */ "Flight Officer",
	/* 265 */ "Squad Leader",
	/* 266 */ "Veteran",
	/* 267 */ "Group Leader",
	/* 268 */ "Marshal",
	/* 269 */ "Hero",
	/* 270 */ "Legend",
	/* 271 */ "Afterburner",                                        // TXT_AFTERBURNER_WORD
	/* 272 */ "Headlight on",                                       // TXT_HEADLIGHT_ON
	/* 273 */ "Headlight off",                                      // TXT_HEADLIGHT_OFF
	/* 274 */ "Energy converted to shield",                         // TXT_ENERGY_TO_SHIELD_DONE
	/* 275 */ "Not enough energy to convert",                       // TXT_NOT_ENOUGH_ENERGY
	/* 276 */ "Full map",                                           // TXT_FULL_MAP_WORD
	/* 277 */ "Missile view",                                       // TXT_MISSILE_VIEW
	/* 278 */ "Marker",                                             // TXT_MARKER
	/* 279 */ "Message",                                            // TXT_MESSAGE
	/* 280 */ "Shield boosted to",                                  // TXT_SHIELD_BOOSTED_TO
	/* 281 */ "All weapons!",                                       // TXT_CHEAT_ALL_WEAPONS
	/* 282 */ "All keys!",                                          // TXT_CHEAT_ALL_KEYS
	/* 283 */ "Full shields!",                                      // TXT_CHEAT_FULL_SHIELDS
	/* 284 */ "Warp to which level?",                               // TXT_CHEAT_WARP_PROMPT
	/* 285 */ "Cheats are on!",                                     // TXT_CHEATS_ENABLED
	/* 286 */ "Ghost mode",                                         // TXT_GHOST_MODE
	/* 287 */ "Robots will not fire",                               // TXT_ROBOTS_HOLD_FIRE
	/* 288 */ "Weapons will not hurt you",                          // TXT_NO_WEAPON_DAMAGE
	/* 289 */ "Sound",                                              // TXT_SOUND
	/* 290 */ "Music",                                              // TXT_MUSIC
	/* 291 */ "Graphics",                                           // TXT_GRAPHICS
	/* 292 */ "Gameplay",                                           // TXT_GAMEPLAY
	/* 293 */ "Screen size",                                        // TXT_SCREEN_SIZE
	/* 294 */ "Resolution",                                         // TXT_RESOLUTION
	/* 295 */ "Aspect ratio",                                       // TXT_ASPECT_RATIO
	/* 296 */ "Texture filtering",                                  // TXT_TEXTURE_FILTERING
	/* 297 */ "Show frame rate",                                    // TXT_SHOW_FRAME_RATE
	/* 298 */ "HUD options",                                        // TXT_HUD_OPTIONS
	/* 299 */ "Reticle",                                            // TXT_RETICLE
	/* 300 */ "Laser Cannon",                                       // TXT_WEAPON_LASER (300-309: the primary weapons)
	/* 301 */ "Vulcan Cannon",
	/* 302 */ "Spreadfire Cannon",
	/* 303 */ "Plasma Cannon",
	/* 304 */ "Fusion Cannon",
	/* 305 */ "Super Laser Cannon",
	/* 306 */ "Gauss Cannon",
	/* 307 */ "Helix Cannon",
	/* 308 */ "Phoenix Cannon",
	/* 309 */ "Omega Cannon",
	/* 310 */ "Concussion Missile",                                 // TXT_WEAPON_CONCUSSION (310-319: the secondary weapons)
	/* 311 */ "Homing Missile",
	/* 312 */ "Proximity Bomb",
	/* 313 */ "Smart Missile",
	/* 314 */ "Mega Missile",
	/* 315 */ "Flash Missile",
	/* 316 */ "Guided Missile",
	/* 317 */ "Smart Mine",
	/* 318 */ "Mercury Missile",
	/* 319 */ "Earthshaker Missile",
	/* 320 */ "Laser",                                              // TXT_SHORT_LASER (320-339: the short names of the weapons)
	/* 321 */ "Vulcan",
	/* 322 */ "Spread",
	/* 323 */ "Plasma",
	/* 324 */ "Fusion",
	/* 325 */ "Super Laser",
	/* 326 */ "Gauss",
	/* 327 */ "Helix",
	/* 328 */ "Phoenix",
	/* 329 */ "Omega",
	/* 330 */ "Concussion",
	/* 331 */ "Homing",
	/* 332 */ "Prox Bomb",
	/* 333 */ "Smart",
	/* 334 */ "Mega",
	/* 335 */ "Flash",
	/* 336 */ "Guided",
	/* 337 */ "Smart Mine",
	/* 338 */ "Mercury",
	/* 339 */ "Shaker",
	/* 340 */ "Quad Lasers",                                        // TXT_QUAD_LASERS
	/* 341 */ "Vulcan Ammo",                                        // TXT_VULCAN_AMMO
	/* 342 */ "rounds",                                             // TXT_ROUNDS
	/* 343 */ "Your guns are full:",                                // TXT_FULL_SUPPLY
	/* 344 */ "Flare",                                              // TXT_FLARE
	/* 345 */ "Ammo Rack",                                          // TXT_AMMO_RACK
	/* 346 */ "Afterburner Cells",                                  // TXT_AFTERBURNER
	/* 347 */ "Headlight",                                          // TXT_HEADLIGHT
	/* 348 */ "Energy Converter",                                   // TXT_ENERGY_CONVERTER
	/* 349 */ "Full Map",                                           // TXT_FULL_MAP
	/* 350 */ "Play back a demo\n<Ctrl-D> deletes",                 // TXT_DEMO_LIST_TITLE
	/* 351 */ "KEYS",                                               // TXT_KEYS_TITLE
	/* 352 */ "ESC\t  GAME MENU",                                   // TXT_HELP_GAME_MENU
	/* 353 */ "F2\t  OPTIONS MENU",                                 // TXT_HELP_OPTIONS
	/* 354 */ "F4\t  AUTOMAP",                                      // TXT_HELP_AUTOMAP
	/* 355 */ "F5\t  START/STOP RECORDING",                         // TXT_HELP_RECORD
	/* 356 */ "PAUSE\t  PAUSE THE GAME",                            // TXT_HELP_PAUSE
	/* 357 */ "PRINT SCREEN\t  SAVE A SCREENSHOT",                  // TXT_HELP_SCREENSHOT
	/* 358 */ "F8\t  SEND A MESSAGE",                               // TXT_HELP_MESSAGE
	/* 359 */ "F9-F12\t  SEND A MACRO",                             // TXT_HELP_MACRO
	/* 360 */ "Shift-F9-F12\t  DEFINE A MACRO",                     // TXT_HELP_DEFINE_MACRO
	/* 361 */ "F7\t  SWITCH THE KILL LIST",                         // TXT_HELP_KILL_LIST
	/* 362 */ "SHIFT-PAUSE\t  NETGAME RULES",                       // TXT_HELP_NETGAME_RULES
	/* 363 */ "F6\t  ACCEPT A JOINING PLAYER",                      // TXT_HELP_ACCEPT_PLAYER
	/* 364 */ "DEMO PLAYBACK",                                      // TXT_DEMO_PLAYBACK_TITLE
	/* 365 */ "Zoom in",                                            // TXT_AUTOMAP_ZOOM_IN
	/* 366 */ "Zoom out",                                           // TXT_AUTOMAP_ZOOM_OUT
	/* 367 */ "Show the whole mine",                                // TXT_AUTOMAP_SHOW_ALL
	/* 368 */ "Explored",                                           // TXT_AUTOMAP_EXPLORED
	/* 369 */ "Unexplored",                                         // TXT_AUTOMAP_UNEXPLORED
	/* 370 */ "Centre on the ship",                                 // TXT_AUTOMAP_CENTRE
	/* 371 */ "Exit",                                               // TXT_EXIT
	/* 372 */ "Reactor",                                            // TXT_REACTOR
	/* 373 */ "Energy centre",                                      // TXT_ENERGY_CENTRE
	/* 374 */ "Robot maker",                                        // TXT_ROBOT_MAKER
	/* 375 */ "Hostage",                                            // TXT_HOSTAGE
	/* 376 */ "Key",                                                // TXT_KEY
	/* 377 */ "Door",                                               // TXT_DOOR
	/* 378 */ "Control device",                                     // TXT_CONTROL_DEVICE
	/* 379 */ "Keyboard only",                                      // TXT_DEVICE_KEYBOARD (379-388: the control devices)
	/* 380 */ "Joystick",
	/* 381 */ "Gamepad",
	/* 382 */ "Flight stick",
	/* 383 */ "Flight stick with throttle",
	/* 384 */ "Joystick and mouse",
	/* 385 */ "Windows Joystick",                                   // TXT_WINDOWS_JOYSTICK (old 644-string files of 14677 bytes lack it: the loader moves 385-387 up one)
	/* 386 */ "Mouse",
	/* 387 */ "Mouse and keyboard",
	/* 388 */ "Trackball",
	/* 389 */ "Sensitivity",                                        // TXT_SENSITIVITY
	/* 390 */ "Dead zone",                                          // TXT_DEAD_ZONE
	/* 391 */ "Press a button",                                     // TXT_PRESS_A_BUTTON
	/* 392 */ "Move the stick",                                     // TXT_MOVE_THE_STICK
	/* 393 */ "Weapon order",                                       // TXT_WEAPON_ORDER
	/* 394 */ "Primary weapon order",                               // TXT_PRIMARY_ORDER
	/* 395 */ "Secondary weapon order",                             // TXT_SECONDARY_ORDER
	/* 396 */ "Never autoselect",                                   // TXT_NEVER_AUTOSELECT
	/* 397 */ "Autoselect while firing",                            // TXT_AUTOSELECT_FIRING
	/* 398 */ "Delay the switch until firing stops",                // TXT_AUTOSELECT_DELAY
	/* 399 */ "Wrap around the weapon list",                        // TXT_CYCLE_WRAP
	/* 400 */ "Pilot file",                                         // TXT_PILOT_FILE
	/* 401 */ "Call sign",                                          // TXT_CALLSIGN
	/* 402 */ "Highest level reached",                              // TXT_HIGHEST_LEVEL
	/* 403 */ "Default difficulty",                                 // TXT_DEFAULT_DIFFICULTY
	/* 404 */ "Pilot saved.",                                       // TXT_PILOT_SAVED
	/* 405 */ "The pilot file is damaged.",                         // TXT_PILOT_FILE_DAMAGED
	/* 406 */ "Invalid pilot file",                                 // TXT_INVALID_PILOT_FILE
	/* 407 */ "Place",                                              // TXT_HIGH_SCORE_PLACE
	/* 408 */ "Name",                                               // TXT_HIGH_SCORE_NAME
	/* 409 */ "Score",                                              // TXT_HIGH_SCORE_SCORE
	/* 410 */ "Skill",                                              // TXT_HIGH_SCORE_SKILL
	/* 411 */ "Levels",                                             // TXT_HIGH_SCORE_LEVELS
	/* 412 */ "Time",                                               // TXT_HIGH_SCORE_TIME
	/* 413 */ "You have a new high score!",                         // TXT_NEW_HIGH_SCORE
	/* 414 */ "You made the top ten!",                              // TXT_TOP_TEN
	/* 415 */ "Enter your saying:",                                 // TXT_ENTER_SAYING
	/* 416 */ "The mine is safe with me!",                          // TXT_FIRST_PLACE_SAYING
	/* 417 */ "Reset the high scores?",                             // TXT_RESET_HIGH_SCORES
	/* 418 */ "High scores reset.",                                 // TXT_HIGH_SCORES_RESET
	/* 419 */ "Briefing",                                           // TXT_BRIEFING
	/* 420 */ "Press a key to skip",                                // TXT_PRESS_KEY_TO_SKIP
	/* 421 */ "Ready for launch",                                   // TXT_READY_FOR_LAUNCH
	/* 422 */ "Mission objective",                                  // TXT_MISSION_OBJECTIVE
	/* 423 */ "Destroy the reactor and escape the mine.",           // TXT_OBJECTIVE_DEFAULT
	/* 424 */ "Rescue the hostages before you leave.",              // TXT_OBJECTIVE_HOSTAGES
	/* 425 */ "Mission complete!",                                  // TXT_MISSION_COMPLETE
	/* 426 */ "Congratulations, pilot!",                            // TXT_CONGRATULATIONS
	/* 427 */ "Your mission is over.",                              // TXT_MISSION_OVER
	/* 428 */ "Thanks for playing!",                                // TXT_THANKS_FOR_PLAYING
	/* 429 */ "Credits",                                            // TXT_CREDITS_TITLE
	/* 430 */ "Programming",                                        // TXT_CREDITS_PROGRAMMING
	/* 431 */ "Level design",                                       // TXT_CREDITS_LEVELS
	/* 432 */ "Artwork",                                            // TXT_CREDITS_ARTWORK
	/* 433 */ "Sound and music",                                    // TXT_CREDITS_SOUND
	/* 434 */ "Testing",                                            // TXT_CREDITS_TESTING
	/* 435 */ "Special thanks",                                     // TXT_CREDITS_THANKS
	/* 436 */ "Lives left",                                         // TXT_LIVES_LEFT
	/* 437 */ "Level %d of %d",                                     // TXT_LEVEL_OF
	/* 438 */ "Secret level",                                       // TXT_SECRET_LEVEL
	/* 439 */ "Secret level %d",                                    // TXT_SECRET_LEVEL_N
	/* 440 */ "Jukebox",                                            // TXT_JUKEBOX
	/* 441 */ "Play music files",                                   // TXT_PLAY_MUSIC_FILES
	/* 442 */ "Music folder",                                       // TXT_MUSIC_FOLDER
	/* 443 */ "Playlist",                                           // TXT_PLAYLIST
	/* 444 */ "Level music",                                        // TXT_LEVEL_MUSIC
	/* 445 */ "CD audio",                                           // TXT_CD_AUDIO
	/* 446 */ "Built-in songs",                                     // TXT_BUILTIN_SONGS
	/* 447 */ "Song",                                               // TXT_SONG
	/* 448 */ "Next song",                                          // TXT_NEXT_SONG
	/* 449 */ "Previous song",                                      // TXT_PREVIOUS_SONG
	/* 450 */ "Sound volume set to",                                // TXT_SOUND_VOLUME_SET
	/* 451 */ "Music is off.",                                      // TXT_MUSIC_OFF
	/* 452 */ "Music is on.",                                       // TXT_MUSIC_ON
	/* 453 */ "Sound is off.",                                      // TXT_SOUND_OFF
	/* 454 */ "No sound card found.",                               // TXT_NO_SOUND_CARD
	/* 455 */ "Joystick not found.",                                // TXT_NO_JOYSTICK
	/* 456 */ "Mouse not found.",                                   // TXT_NO_MOUSE
	/* 457 */ "Joystick calibrated.",                               // TXT_JOYSTICK_CALIBRATED
	/* 458 */ "Controls reset to the defaults.",                    // TXT_CONTROLS_RESET
	/* 459 */ "Robot",                                              // TXT_ROBOT
	/* 460 */ "Robots",                                             // TXT_ROBOTS
	/* 461 */ "Hostages",                                           // TXT_HOSTAGES
	/* 462 */ "Powerup",                                            // TXT_POWERUP
	/* 463 */ "Powerups",                                           // TXT_POWERUPS
	/* 464 */ "Boss",                                               // TXT_BOSS
	/* 465 */ "The boss is destroyed!",                             // TXT_BOSS_DESTROYED
	/* 466 */ "Hostage rescued!",                                   // TXT_HOSTAGE_ABOARD
	/* 467 */ "All hostages rescued!",                              // TXT_ALL_HOSTAGES_RESCUED
	/* 468 */ "Hostages lost",                                      // TXT_HOSTAGES_LOST
	/* 469 */ "You are invulnerable!",                              // TXT_YOU_ARE_INVULNERABLE
	/* 470 */ "You are cloaked!",                                   // TXT_YOU_ARE_CLOAKED
	/* 471 */ "You are visible again.",                             // TXT_CLOAK_WORN_OFF
	/* 472 */ "Lock on!",                                           // TXT_MISSILE_LOCK
	/* 473 */ "Missile incoming!",                                  // TXT_MISSILE_INCOMING
	/* 474 */ "Self-destruct in",                                   // TXT_SELF_DESTRUCT_IN
	/* 475 */ "seconds",                                            // TXT_SECONDS
	/* 476 */ "Find the exit!",                                     // TXT_FIND_THE_EXIT
	/* 477 */ "The exit is open.",                                  // TXT_EXIT_OPEN
	/* 478 */ "You need the blue key.",                             // TXT_NEED_BLUE_KEY
	/* 479 */ "You need the red key.",                              // TXT_NEED_RED_KEY
	/* 480 */ "You need the gold key.",                             // TXT_NEED_GOLD_KEY
	/* 481 */ "The door is blocked.",                               // TXT_DOOR_BLOCKED
	/* 482 */ "The wall is too strong for your weapons.",           // TXT_WALL_TOO_STRONG
	/* 483 */ "Force field",                                        // TXT_FORCE_FIELD
	/* 484 */ "Energy recharged",                                   // TXT_ENERGY_RECHARGED
	/* 485 */ "Shield recharged",                                   // TXT_SHIELD_RECHARGED
	/* 486 */ "Too far from the energy centre",                     // TXT_TOO_FAR_FROM_CENTRE
	/* 487 */ "The energy centre is empty.",                        // TXT_ENERGY_CENTRE_EMPTY
	/* 488 */ "Warning: robot maker active!",                       // TXT_ROBOT_MAKER_ACTIVE
	/* 489 */ "Robots are coming!",                                 // TXT_ROBOTS_COMING
	/* 490 */ "Level entered",                                      // TXT_LEVEL_ENTERED
	/* 491 */ "Level warp",                                         // TXT_LEVEL_WARP
	/* 492 */ "You have been warped to level",                      // TXT_WARPED_TO_LEVEL
	/* 493 */ "Cheats disabled.",                                   // TXT_CHEATS_DISABLED
	/* 494 */ "Rapid fire",                                         // TXT_RAPID_FIRE
	/* 495 */ "Bouncing weapons",                                   // TXT_BOUNCING_WEAPONS
	/* 496 */ "Homing weapons",                                     // TXT_HOMING_WEAPONS
	/* 497 */ "Turbo mode",                                         // TXT_TURBO_MODE
	/* 498 */ "Exit path illuminated!",                             // TXT_EXIT_PATH_LIT
	/* 499 */ "Killing, awarding, etc.!",                           // TXT_KILL_AWARD_ALL
	/* 500 */ "Player",                                             // TXT_PLAYER
	/* 501 */ "Players in the game",                                // TXT_PLAYERS_IN_GAME
	/* 502 */ "Ping",                                               // TXT_PING
	/* 503 */ "Connected",                                          // TXT_CONNECTED
	/* 504 */ "Playing",                                            // TXT_PLAYING
	/* 505 */ "Escaped",                                            // TXT_ESCAPED
	/* 506 */ "Died in the mine",                                   // TXT_DIED_IN_MINE_STATE
	/* 507 */ "Disconnected",                                       // TXT_DISCONNECTED
	/* 508 */ "Waiting",                                            // TXT_WAITING
	/* 509 */ "Found",                                              // TXT_FOUND
	/* 510 */ "Game start",                                         // TXT_GAME_START
	/* 511 */ "Choose a game to join",                              // TXT_CHOOSE_GAME_TO_JOIN
	/* 512 */ "No games found.",                                    // TXT_NO_GAMES_FOUND
	/* 513 */ "Searching for games...",                             // TXT_SEARCHING_GAMES
	/* 514 */ "Address",                                            // TXT_ADDRESS
	/* 515 */ "Port",                                               // TXT_PORT
	/* 516 */ "Game tracker",                                       // TXT_TRACKER
	/* 517 */ "Local network",                                      // TXT_LOCAL_NETWORK
	/* 518 */ "Enter the address of the host:",                     // TXT_ENTER_HOST_ADDRESS
	/* 519 */ "The host does not answer.",                          // TXT_HOST_NO_ANSWER
	/* 520 */ "The game uses another version of the program.",      // TXT_WRONG_NET_VERSION
	/* 521 */ "You are not allowed to join this game.",             // TXT_JOIN_REFUSED
	/* 522 */ "Could not save the pilot file:",                     // TXT_PILOT_FILE_WRITE_FAILED
	/* 523 */ "Ship destroyed!",                                    // TXT_SHIP_LOST_NO_HOSTAGES
	/* 524 */ "Ship destroyed, 1 hostage lost!",                    // TXT_SHIP_LOST_ONE_HOSTAGE
	/* 525 */ "Ship destroyed, %d hostages lost!",                  // TXT_SHIP_LOST_HOSTAGES
	/* 526 */ "Respawning...",                                      // TXT_RESPAWNING
	/* 527 */ "Ship ready.",                                        // TXT_SHIP_READY
	/* 528 */ "Get ready!",                                         // TXT_GET_READY
	/* 529 */ "Go!",                                                // TXT_GO
	/* 530 */ "Time left",                                          // TXT_TIME_LEFT
	/* 531 */ "Time is up!",                                        // TXT_TIME_IS_UP
	/* 532 */ "Kill goal reached!",                                 // TXT_KILL_GOAL_REACHED
	/* 533 */ "has reached the kill goal!",                         // TXT_HAS_REACHED_KILL_GOAL
	/* 534 */ "wins the game!",                                     // TXT_WINS_THE_GAME
	/* 535 */ "The game is a draw.",                                // TXT_GAME_DRAW
	/* 536 */ "Team score",                                         // TXT_TEAM_SCORE
	/* 537 */ "Your score",                                         // TXT_YOUR_SCORE
	/* 538 */ "Best score",                                         // TXT_BEST_SCORE
	/* 539 */ "Kills this level",                                   // TXT_KILLS_THIS_LEVEL
	/* 540 */ "Kills in all",                                       // TXT_KILLS_TOTAL
	/* 541 */ "Robots destroyed this level",                        // TXT_ROBOTS_THIS_LEVEL
	/* 542 */ "Hostages on this level",                             // TXT_HOSTAGES_THIS_LEVEL
	/* 543 */ "Secrets found",                                      // TXT_SECRETS_FOUND
	/* 544 */ "Accuracy",                                           // TXT_ACCURACY
	/* 545 */ "Shots fired",                                        // TXT_SHOTS_FIRED
	/* 546 */ "Shots hit",                                          // TXT_SHOTS_HIT
	/* 547 */ "Damage taken",                                       // TXT_DAMAGE_TAKEN
	/* 548 */ "Mission time",                                       // TXT_MISSION_TIME
	/* 549 */ "Level time",                                         // TXT_LEVEL_TIME
	/* 550 */ "Lifetime efficiency",                                // TXT_LIFETIME_EFFICIENCY
	/* 551 */ "Rank",                                               // TXT_RANK
	/* 552 */ "You have been promoted!",                            // TXT_PROMOTED
	/* 553 */ "Ship",                                               // TXT_SHIP
	/* 554 */ "Front view",                                         // TXT_FRONT_VIEW
	/* 555 */ "Screen mode",                                        // TXT_SCREEN_MODE
	/* 556 */ "Windowed",                                           // TXT_WINDOWED
	/* 557 */ "Colour depth",                                       // TXT_COLOUR_DEPTH
	/* 558 */ "The video mode could not be set.",                   // TXT_VIDEO_MODE_FAILED
	/* 559 */ "Changing the screen mode...",                        // TXT_CHANGING_SCREEN_MODE
	/* 560 */ "Gamma",                                              // TXT_GAMMA
	/* 561 */ "Darker",                                             // TXT_DARKER
	/* 562 */ "Brighter",                                           // TXT_BRIGHTER
	/* 563 */ "Console",                                            // TXT_CONSOLE
	/* 564 */ "Game log",                                           // TXT_GAME_LOG
	/* 565 */ "Unknown command",                                    // TXT_UNKNOWN_COMMAND
	/* 566 */ "Type 'help' for a list of commands.",                // TXT_CONSOLE_HELP
	/* 567 */ "Saving the configuration...",                        // TXT_SAVING_CONFIG
	/* 568 */ "The configuration could not be saved.",              // TXT_CONFIG_SAVE_FAILED
	/* 569 */ "Add-on archives",                                    // TXT_ADDON_ARCHIVES
	/* 570 */ "Data folder",                                        // TXT_DATA_FOLDER
	/* 571 */ "Missing data file",                                  // TXT_MISSING_DATA_FILE
	/* 572 */ "The data files are damaged.",                        // TXT_DATA_DAMAGED
	/* 573 */ "Starting...",                                        // TXT_STARTING
	/* 574 */ "Shutting down...",                                   // TXT_SHUTTING_DOWN
	/* 575 */ "Version",                                            // TXT_VERSION
	/* 576 */ "Help",                                               // TXT_HELP
	/* 577 */ "Press F1 for help",                                  // TXT_PRESS_F1
	/* 578 */ "Main Menu",                                          // TXT_MAIN_MENU
	/* 579 */ "Back",                                               // TXT_BACK
	/* 580 */ "Done",                                               // TXT_DONE
	/* 581 */ "Accept",                                             // TXT_ACCEPT
	/* 582 */ "Apply",                                              // TXT_APPLY
	/* 583 */ "Close",                                              // TXT_CLOSE
	/* 584 */ "Continue",                                           // TXT_CONTINUE
	/* 585 */ "Retry",                                              // TXT_RETRY
	/* 586 */ "Skip",                                               // TXT_SKIP
	/* 587 */ "Start",                                              // TXT_START
	/* 588 */ "Stop",                                               // TXT_STOP
	/* 589 */ "Play",                                               // TXT_PLAY
	/* 590 */ "Record",                                             // TXT_RECORD
	/* 591 */ "Select",                                             // TXT_SELECT
	/* 592 */ "Choose",                                             // TXT_CHOOSE
	/* 593 */ "Enter",                                              // TXT_ENTER
	/* 594 */ "Leave",                                              // TXT_LEAVE
	/* 595 */ "Return",                                             // TXT_RETURN
	/* 596 */ "Left",                                               // TXT_LEFT
	/* 597 */ "Right",                                              // TXT_RIGHT
	/* 598 */ "Up",                                                 // TXT_UP
	/* 599 */ "Down",                                               // TXT_DOWN
	/* 600 */ "Forward",                                            // TXT_FORWARD
	/* 601 */ "Backward",                                           // TXT_BACKWARD
	/* 602 */ "Top",                                                // TXT_TOP
	/* 603 */ "Bottom",                                             // TXT_BOTTOM
	/* 604 */ "Page up",                                            // TXT_PAGE_UP
	/* 605 */ "Page down",                                          // TXT_PAGE_DOWN
	/* 606 */ "First",                                              // TXT_FIRST
	/* 607 */ "Last",                                               // TXT_LAST
	/* 608 */ "All",                                                // TXT_ALL
	/* 609 */ "Nothing",                                            // TXT_NOTHING
	/* 610 */ "Empty",                                              // TXT_EMPTY
	/* 611 */ "Full",                                               // TXT_FULL
	/* 612 */ "Ready",                                              // TXT_READY
	/* 613 */ "Busy",                                               // TXT_BUSY
	/* 614 */ "Unknown",                                            // TXT_UNKNOWN
	/* 615 */ "Tessary sample data: free to play, free to share",   // TXT_NOTICE_LINE
	/* 616 */ "Pilots",                                             // TXT_PILOTS
	/* 617 */ "Demos",                                              // TXT_DEMOS
	/* 618 */ "Missions",                                           // TXT_MISSIONS
	/* 619 */ "Levels",                                             // TXT_LEVELS
	/* 620 */ "Saved game",                                         // TXT_SAVED_GAME
	/* 621 */ "Guide-Bot",                                          // TXT_GUIDE_BOT (621-648: second game only)
	/* 622 */ "Find the",                                           // TXT_GUIDE_FIND
	/* 623 */ "Guide-Bot menu",                                     // TXT_GUIDE_BOT_MENU
	/* 624 */ "Rename the Guide-Bot",                               // TXT_RENAME_GUIDE_BOT
	/* 625 */ "The Guide-Bot is lost.",                             // TXT_GUIDE_BOT_LOST
	/* 626 */ "The thief stole",                                    // TXT_THIEF_STOLE
	/* 627 */ "The thief is destroyed!",                            // TXT_THIEF_DESTROYED
	/* 628 */ "Drop marker",                                        // TXT_DROP_MARKER
	/* 629 */ "Marker dropped",                                     // TXT_MARKER_DROPPED
	/* 630 */ "Guided missile",                                     // TXT_GUIDED_VIEW
	/* 631 */ "Secret level already destroyed",                     // TXT_SECRET_DESTROYED
	/* 632 */ "Afterburner ready",                                  // TXT_AFTERBURNER_READY
	/* 633 */ "Converting energy to shield",                        // TXT_CONVERTING_ENERGY
	/* 634 */ "The flag is yours!",                                 // TXT_FLAG_TAKEN
	/* 635 */ "Your flag was captured!",                            // TXT_FLAG_CAPTURED
	/* 636 */ "returned the flag",                                  // TXT_FLAG_RETURNED
	/* 637 */ "Orb",                                                // TXT_ORB
	/* 638 */ "Orbs",                                               // TXT_ORBS
	/* 639 */ "has the bounty!",                                    // TXT_HAS_BOUNTY
	/* 640 */ "Bounty collected!",                                  // TXT_BOUNTY_COLLECTED
	/* 641 */ "Movies",                                             // TXT_MOVIES
	/* 642 */ "Subtitles",                                          // TXT_SUBTITLES
	/* 643 */ "Play the intro movie",                               // TXT_PLAY_INTRO
	/* 644 */ "Z1",                                                 // TXT_OLD_FILE_TAG_0 (644-648: the five tags an old 644-string file lacks)
	/* 645 */ "UN",
	/* 646 */ "P1",
	/* 647 */ "R1",
	/* 648 */ "Y1",
};

// Every entry is filled (a missing initialiser would leave a null).
consteval bool text_table_complete()
{
	// Gaps show up at the end of the array, wherever the mistake was made. If one line is dropped,
	// or a comma between two texts is forgotten so that the compiler joins both literals into one,
	// 648 initialisers remain for 649 places: the later texts move up by one and element 648
	// becomes null. The test looks at the pointer, not at the characters, so an empty text ""
	// would count as filled. A null must not get through, since the sample builder constructs a
	// std::string from each pointer it copies, which requires a real string.
	for (const char *t : TEXT_TABLE)
		if (!t)
			return false;
	// Reached only when all 649 pointers are non-null. That proves the number of entries but not
	// their order: two swapped lines, or one line removed and another added elsewhere, still give
	// true, which is why single positions are pinned separately below.
	return true;
}
// Since the function is consteval, the loop runs entirely in the compiler and costs nothing at run
// time. A failure here usually means that the number of initialisers and TEXT_ENTRIES_SECOND_GAME
// have drifted apart: raising the constant to 650 without adding a text, for example, leaves
// element 649 null and stops the build.
static_assert(text_table_complete());
// The entries the loader itself writes into an old file's table stand where it puts them.
static_assert(std::string_view(TEXT_TABLE[385]) == "Windows Joystick");
// Pinning both ends of the run 644 to 648 catches a shift that the null check cannot see. If a
// line before 644 were removed and a new one appended at the end, the table would still be full,
// but "UN" would stand at 644 and the build would stop. The three tags between the ends are not
// compared, so a swap among them would pass. The string_view wrapper is needed because == on two
// const char pointers compares addresses, not characters.
static_assert(std::string_view(TEXT_TABLE[644]) == "Z1" && std::string_view(TEXT_TABLE[648]) == "Y1");

}
