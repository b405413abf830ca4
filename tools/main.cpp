// dlt645: the command line over the codec. CLI11 reads the arguments; each
// command is a function of plain words (cli.h), so the commands hold no
// parsing of their own beyond their values.
#include "cli.h"
#include "console.h"
#include "gbk.h"
#include "poll_command.h"
#include "shortcut_values.h"
#include "simulate.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef DLT645_VERSION
#error "DLT645_VERSION is set by the build from the project version"
#endif

namespace {

using namespace dlt645::tool;

// The exit statuses are only described here. The values themselves come from the kExit constants
// and from what each Run function returns, so a change there has to be repeated in this text.
constexpr char kAbout[] =
    "dlt645: builds DL/T 645-1997 request frames and decodes and explains reply frames\n"
    "through the dlt645 library (Param2Protocol, Protocol2Param). Texts are UTF-8 on the\n"
    "terminal and GBK in the record. Exit status: 0 done, 1 refused by the library (or a\n"
    "line of a batch or a frame of a stream failed, or reading the input or writing the\n"
    "output failed, or the meter's error reply), 2 usage error, 3 no usable reply on a\n"
    "live link or the meter's state unknown.";

// The decode frame is complete, so changing one of its bytes means a new checksum. The bytes from
// the first 68 up to the checksum add up to 33D, of which the low byte 3D is sent. Its first two
// data bytes 43 C3 less 33 are 10 90, the identifier 9010 with the low byte first.
constexpr char kExamples[] =
    "examples:\n"
    "  dlt645 read 9010 --addr 1\n"
    "  dlt645 decode 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16\n"
    "  dlt645 explain 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16\n"
    "  dlt645 write C011 23:45:30 --level 02 --password 123456 --addr 1\n"
    "  dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1";

// Used by the commands that talk to one chosen meter; poll and set-address word their own address
// help. An address given as 1 stands for 000000000001 and travels low byte first, as the 01 00 00
// 00 00 00 of the example frames.
constexpr char kAddressHelp[] =
    "meter address, 1 to 12 hexadecimal digits, \"0\" put in front (left out: "
    "AAAAAAAAAAAA, which any meter answers)";
constexpr char kLevelHelp[] = "password level, two hexadecimal digits, e.g. 02";
// With --level 02 and --password 123456 the codec's text is 12345602. The bytes are 02 56 34 12 in
// wire order, and 35 89 67 45 once 33 has been added to each.
constexpr char kPasswordHelp[] =
    "password, six hexadecimal digits; with --level it goes out as the codec's text "
    "PPPPPPLL: the level byte first on the wire, then the password lowest byte first";

// --level and --password of a command that carries a password. The present
// password may also come from --password-file or DLT645_PASSWORD, so that it
// need not stand in the shell's history.
void AddPassword(CLI::App *command, Password *password, const std::string &prefix = "",
                 std::optional<std::string> *file = nullptr) {
    // The prefix goes between the dashes and the name, so "new-" gives --new-level and
    // --new-password. That lets one command carry two passwords without two options of the same
    // name, which CLI11 refuses.
    command->add_option("--" + prefix + "level", password->level, kLevelHelp)->required();
    CLI::Option *option =
        command->add_option("--" + prefix + "password", password->password, kPasswordHelp);
    // Without a file to fill there is no second source, so the parser itself insists on the
    // password. With one, the parser lets the password be absent and the command must call
    // FillPassword before it uses the value.
    if (file == nullptr) {
        option->required();
        return;
    }
    // This name takes no prefix, so only one AddPassword call per command may pass a file; a
    // second would add --password-file twice and CLI11 would throw.
    command->add_option("--password-file", *file,
                        "read the password from the first line of FILE (without --password; "
                        "else DLT645_PASSWORD)")
        ->type_name("FILE");
}

// The options of a live link on a request command.
void AddLive(CLI::App *command, LiveOptions *live) {
    // CLI11 keeps references to the fields of live and writes them during the parse, so the struct
    // has to outlive the parse. The defaults named in these help texts are not set here; they are
    // words only and must be kept in step by hand with the code that applies them.
    command->add_option("--serial", live->serial,
                        "a serial port (8 data bits, 1 stop bit)")
        ->type_name("DEVICE");
    command->add_option("--baud", live->baud, "the serial rate, 300 to 9600 (default 2400)")
        ->type_name("RATE");
    command->add_option("--parity", live->parity, "even (default), odd or none");
    command->add_option("--tcp", live->tcp,
                        "a serial server in transparent mode")
        ->type_name("HOST:PORT");
    command->add_option("--endpoint", live->endpoint,
                        "serial:DEVICE[?baud=RATE&parity=P] or tcp://HOST:PORT")
        ->type_name("TEXT");
    command->add_option("--timeout", live->timeout_ms,
                        "response timeout: request sent to first byte (default 2000 over TCP; "
                        "1000 and the frame's time on a serial line)")
        ->type_name("MS");
    command->add_option("--byte-timeout", live->byte_timeout_ms,
                        "the longest gap between bytes of a reply (default 100 over TCP; "
                        "50, or ten byte times at low rates)")
        ->type_name("MS");
    command->add_option("--retries", live->retries,
                        "resend up to N times after a lost reply (default 2; reads, writes and "
                        "clear demand only)")
        ->type_name("N");
    command->add_flag("--trace", live->trace,
                      "every frame sent and received on stderr: time, TX: or RX:, the bytes "
                      "(passwords as **)");
    command->add_flag("--json", live->json, "the reply as one JSON object, as dlt645 decode --json");
}

// A password left out is taken from --password-file or DLT645_PASSWORD.
bool FillPassword(Password *password, const std::optional<std::string> &file, int *status) {
    // An empty reason means success, and then *status is left as the caller set it. This runs
    // inside the command, after the parse, so a help request or a usage error found by the parser
    // never gets as far as looking for the password elsewhere.
    const std::string reason = PasswordFromElsewhere(file, &password->password);
    if (!reason.empty()) {
        *status = UsageError(reason);
        return false;
    }
    return true;
}

// Colour on a terminal, unless --no-color or NO_COLOR (set and not empty).
bool UseColor(bool no_color) {
    const char *no_color_variable = std::getenv("NO_COLOR");
    // The variable is tested for null before its first character is read. NO_COLOR= with nothing
    // after it counts as not set, so the choice then falls to the terminal test.
    if (no_color || (no_color_variable != nullptr && no_color_variable[0] != '\0')) {
        return false;
    }
    return StdoutIsTerminal();
}

// Registers every command with its options, checks the first word, parses the line and then runs
// one command, whose result becomes the exit status. The locals below are bound to options by
// reference and captured by reference in the stored functions, so they must stay in this scope
// until the chosen function has returned. Options write to them during the parse, and the
// functions read them only afterwards.
int Run(int argc, char **argv) {
    CLI::App app{kAbout, "dlt645"};
    // CLI11 hands the footer down to subcommands created later. Each command below sets its own;
    // one added without a footer would show these general examples in its help.
    app.footer(kExamples);
    app.set_version_flag("-V,--version", std::string("dlt645 ") + DLT645_VERSION,
                         "Print the version and exit");
    // Subcommands take over the formatter of their parent, so this one setting widens the option
    // column in the help of every command.
    app.get_formatter()->column_width(34);

    // Each command runs once the whole line has been read and checked.
    std::vector<std::pair<const CLI::App *, std::function<int()>>> commands;
    // Shared by encode, decode and explain for their positional words. Sharing works because the
    // parse fills it for the command on the line and the registration code never reads it.
    std::vector<std::string> words;

    CLI::App *encode = app.add_subcommand(
        "encode", "Fill a request record field by field and print its frame");
    encode->add_option("fields", words, "FIELD=VALUE: a record field and its value")
        ->type_name("FIELD=VALUE");
    // The text is put together at run time because the field names come from FieldNamesText, so
    // the list of names need not be repeated here. The sizes and number formats around it are
    // fixed words and do need updating by hand.
    encode->footer(
        "Every field starts at zero. Integers are decimal or 0x hexadecimal (010 is ten);\n"
        "dValue is a decimal real; texts are UTF-8, stored as GBK (cAddress 32, cPassword 16,\n"
        "cMessage 256 bytes, a text of exactly the field's size without a NUL);\n"
        "aString=a,b,c and aDWord=1,2,3 append one element per item.\n" +
        FieldNamesText() +
        "\nexamples:\n"
        "  dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1\n"
        "  dlt645 encode wDataId=0xFC0C cAddress=1 nValue=9600\n"
        "  dlt645 encode wDataId=0xC01F cPassword=00000000 aDWord=9,7,15,3,23,45,30");
    // One set of live link options serves all the request commands. AddLive binds the same fields
    // again under each command, and the function that runs sees whichever of them the line gave.
    // poll keeps a separate set within its own options.
    LiveOptions live;
    AddLive(encode, &live);
    commands.emplace_back(encode, [&] { return RunEncode(words, live); });

    bool json = false;
    CLI::App *decode = app.add_subcommand(
        "decode", "Decode reply frames with Protocol2Param and print the record");
    decode->add_option("HEX", words,
                       "the reply bytes, hexadecimal, blanks optional, FE bytes in front "
                       "allowed (none: one reply a line of standard input)");
    decode->add_flag("--json", json,
                     "one JSON object (JSON Lines with a \"line\" key for standard input, "
                     "\"frame\" and \"offset\" keys for --stream)");
    decode->footer(
        "Prints result: 1 and each field that differs from a zeroed record, in record order,\n"
        "then aString[i] and aDWord[i]; a refusal as error CODE: MESSAGE on stderr. From\n"
        "standard input each result follows # line N; blank lines and # comments are skipped.\n"
        "With --stream each frame of the raw bytes (requests too; FE and noise skipped) follows\n"
        "# frame N at byte OFFSET; a frame cut short by the end of the input is shown with its\n"
        "bytes and the exit status is 1.\n"
        "examples:\n"
        "  dlt645 decode 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16\n"
        "  dlt645 decode --json FEFEFEFE 68010000000000688106 43C333344533 3D16\n"
        "  dlt645 decode < replies.txt\n"
        "  dlt645 decode --stream capture.bin");
    std::string input;
    decode->add_option("-f,--input", input,
                       "read one frame a line from FILE (- for standard input)")
        ->type_name("FILE");
    std::string stream;
    // The option pointer is kept because the string alone cannot tell an absent --stream from one
    // given an empty name. The count can, and RunDecode gets a null pointer when the option was
    // not on the line.
    CLI::Option *stream_option = decode->add_option(
        "--stream", stream,
        "decode every frame of the raw bytes of FILE (- for standard input), as a capture "
        "holds them");
    stream_option->type_name("FILE");
    commands.emplace_back(decode, [&] {
        return RunDecode(words, input, json, stream_option->count() > 0 ? &stream : nullptr);
    });

    bool no_color = false;
    CLI::App *explain = app.add_subcommand(
        "explain", "Lay out a request or reply frame byte by byte");
    explain->add_option("HEX", words,
                        "the frame bytes, hexadecimal (none: one frame a line of standard input)");
    explain->add_flag("--no-color", no_color, "no colours (also when NO_COLOR is set)");
    // In the second example four FE bytes stand before a read request for 9010: control code 01,
    // length 02, then 43 C3. Its bytes from the first 68 add up to 1DA, hence the checksum DA.
    explain->footer(
        "Shows the preamble, start bytes, address, control byte (direction, abnormal,\n"
        "follow-up, function), L, each data byte as sent and less 33, the identifier and its\n"
        "name, the checksum given and computed, the end byte and bytes outside the frame;\n"
        "then what Protocol2Param makes of a reply. A broken frame is laid out as far as it\n"
        "goes, with the position where it breaks.\n"
        "examples:\n"
        "  dlt645 explain 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16\n"
        "  dlt645 explain FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16");
    // Binds the same variable as the --input of decode, so both commands hand on an empty string
    // when no file was named.
    explain->add_option("-f,--input", input,
                        "read one frame a line from FILE (- for standard input)")
        ->type_name("FILE");
    // UseColor is called inside the function, not at registration, because no_color still holds
    // its initial false until the line has been parsed.
    commands.emplace_back(explain,
                          [&] { return RunExplain(words, input, UseColor(no_color)); });

    ReadRequest read_request;
    CLI::App *read = app.add_subcommand("read", "Read one data identifier (control code 1 or 9)");
    read->add_option("ID", read_request.id, "data identifier, hexadecimal DI1 DI0, e.g. 9010")
        ->required();
    read->add_option("--addr", read_request.address, kAddressHelp);
    read->add_flag("--confirm-block", read_request.confirm_block,
                   "confirm a whole-block energy read (901F, 911F, ...: nAltDataId = ID)");
    read->footer(
        "examples:\n"
        "  dlt645 read 9010 --addr 1\n"
        "  dlt645 read C032 --addr 000000000001\n"
        "  dlt645 read 901F --addr 1 --confirm-block");
    AddLive(read, &live);
    commands.emplace_back(read, [&] { return RunRead(read_request, live); });

    WriteRequest write_request;
    CLI::App *write = app.add_subcommand("write", "Write one parameter or block (control code 4)");
    write->add_option("ID", write_request.id, "data identifier, hexadecimal, e.g. C011")->required();
    write->add_option("VALUE", write_request.value, "the value, in the form of the identifier")
        ->required();
    // Shared by write, set-password and clear-demand. It is an optional so that an option left out
    // differs from a file name that is empty.
    std::optional<std::string> password_file;
    AddPassword(write, &write_request.password, "", &password_file);
    write->add_option("--addr", write_request.address, kAddressHelp);
    AddLive(write, &live);
    // In the C01F example the 3 after the date is the week day: 15 July 2009 is a Wednesday. C010
    // takes only the date, as the week day is worked out from it. The year range covers each
    // two-digit year once, with 81 to 99 for 1981 to 1999 and 00 to 80 for 2000 to 2080.
    write->footer(
        "VALUE by identifier: F634-F635 and C119-C11A a decimal real (dValue); C010 YYYY-MM-DD\n"
        "(the week day follows from the date); C011 hh:mm:ss; C032-C034 a text of digits\n"
        "(cMessage); C117 DD,hh; C321-C32E, CB21-CB2E and C400-C41D MM,DD,NN; C331-C3AE and\n"
        "CB31-CBAE hh,mm,NN; C510 MM,DD,hh,mm; C111-C112 and C511 minutes; C113-C114 seconds;\n"
        "other items an integer (nValue). Blocks (C01F, C21F, C31F, C32F-C3AF, C41F, CB1F-CBAF)\n"
        "take comma-separated numbers (aDWord); C03F and C11F comma-separated texts (aString).\n"
        "A value the item cannot hold is refused: more digits than the item has, a sign, a\n"
        "month, day, hour, minute or second out of the calendar, a year outside 1981-2080\n"
        "(the meter keeps two digits), more list values than the block takes.\n"
        "examples:\n"
        "  dlt645 write C011 23:45:30 --level 02 --password 123456 --addr 1\n"
        "  dlt645 write C010 2009-07-15 --level 02 --password 123456 --addr 1\n"
        "  dlt645 write C01F 2009,7,15,3,23,45,30 --level 02 --password 123456 --addr 1");
    commands.emplace_back(write, [&] {
        int status = kExitOk;
        // The password has to be complete before RunWrite builds on it. On failure the status
        // already holds the usage error, so it is returned at once and nothing is sent.
        if (!FillPassword(&write_request.password, password_file, &status)) return status;
        return RunWrite(write_request, live);
    });

    std::string at;
    CLI::App *broadcast = app.add_subcommand(
        "broadcast-time", "Set every meter's clock (control code 8, broadcast address)");
    // No default is put in here: at stays empty when the option is left out, and RunBroadcastTime
    // receives it that way.
    broadcast->add_option("--at", at,
                          "\"YYYY-MM-DD hh:mm:ss\" (default: this computer's local time)");
    broadcast->footer(
        "examples:\n"
        "  dlt645 broadcast-time\n"
        "  dlt645 broadcast-time --at \"2009-07-15 23:45:30\"");
    AddLive(broadcast, &live);
    commands.emplace_back(broadcast, [&] { return RunBroadcastTime(at, live); });

    std::string new_address;
    CLI::App *set_address = app.add_subcommand(
        "set-address", "Write the meter address (control code 0A, broadcast address)");
    set_address->add_option("NEW", new_address,
                            "the new address, 1 to 12 hexadecimal digits, \"0\" put in front; "
                            "not 999999999999, no byte AA")
        ->required();
    AddLive(set_address, &live);
    // This flag belongs to set-address alone, though it is stored with the shared live options.
    // For the other request commands live.yes keeps its initial value, and giving them --yes is a
    // usage error.
    set_address->add_flag("--yes", live.yes,
                          "send it on a live link: every meter on the line takes the new address");
    set_address->footer(
        "On a live link the frame goes to every meter on the line, and every one takes the\n"
        "new address: connect the one meter alone, and give --yes.\n"
        "examples:\n"
        "  dlt645 set-address 000000001234\n"
        "  dlt645 set-address 000000001234 --serial /dev/ttyUSB0 --yes");
    commands.emplace_back(set_address, [&] { return RunSetAddress(new_address, live); });

    std::string rate;
    // Shared by set-rate, set-password and clear-demand, while read and write keep the address in
    // their request structs. Being an optional, it stays without a value when --addr is left out.
    std::optional<std::string> address;
    CLI::App *set_rate = app.add_subcommand(
        "set-rate", "Change the communication rate (control code 0C)");
    // The rates in the help come from RateList, so the text follows that list. The rate is taken
    // as text here and handed to RunSetRate unchanged.
    set_rate->add_option("BPS", rate, "bit/s, one of " + RateList())->required();
    set_rate->add_option("--addr", address, kAddressHelp);
    AddLive(set_rate, &live);
    set_rate->footer(
        "On a live link the meter answers at the old rate and then speaks the new one; a\n"
        "lost reply is never resent (exit 3: the meter's rate is unknown).\n"
        "examples:\n"
        "  dlt645 set-rate 9600 --addr 1\n"
        "  dlt645 set-rate 9600 --addr 1 --serial /dev/ttyUSB0 --baud 2400");
    commands.emplace_back(set_rate, [&] { return RunSetRate(rate, address, live); });

    Password old_password;
    Password new_password;
    CLI::App *set_password = app.add_subcommand(
        "set-password", "Change the password (control code 0F)");
    AddPassword(set_password, &old_password, "", &password_file);
    // No file is passed for the new password, so --new-password is required on the line. Only the
    // present one can come from --password-file or the environment.
    AddPassword(set_password, &new_password, "new-");
    set_password->add_option("--addr", address, kAddressHelp);
    set_password->footer(
        "--level and --password are the present ones, --new-level and --new-password the new.\n"
        "example:\n"
        "  dlt645 set-password --level 02 --password 000000 --new-level 02 --new-password 123456 "
        "--addr 1");
    AddLive(set_password, &live);
    commands.emplace_back(set_password, [&] {
        int status = kExitOk;
        // Fills old_password alone; the parser has already made sure that new_password was given.
        if (!FillPassword(&old_password, password_file, &status)) return status;
        return RunSetPassword(old_password, new_password, address, live);
    });

    Password password;
    CLI::App *clear_demand = app.add_subcommand(
        "clear-demand", "Clear the maximum demand (control code 10)");
    AddPassword(clear_demand, &password, "", &password_file);
    clear_demand->add_option("--addr", address, kAddressHelp);
    AddLive(clear_demand, &live);
    clear_demand->footer(
        "example:\n  dlt645 clear-demand --level 02 --password 123456 --addr 1");
    commands.emplace_back(clear_demand, [&] {
        int status = kExitOk;
        if (!FillPassword(&password, password_file, &status)) return status;
        return RunClearDemand(password, address, live);
    });

    PollOptions poll_options;
    CLI::App *poll = app.add_subcommand(
        "poll", "Read identifiers from many meters on several lines, as CSV or JSON Lines");
    poll->add_option("IDS", poll_options.ids, "data identifiers, hexadecimal DI1 DI0, e.g. 9010 B611")
        ->required();
    // AddLive has to come before the get_option call below, which looks up the --json it adds and
    // throws when there is no such option. Only the description is replaced; the flag still sets
    // poll_options.live.json.
    AddLive(poll, &poll_options.live);
    poll->get_option("--json")->description(
        "JSON Lines: the decode --json object with time, endpoint and the reply");
    // The delimiter turns --addr 1,2,3 into three addresses. Barring extra arguments limits each
    // --addr to the one word after it; otherwise the list would also swallow the identifiers that
    // follow, as in --addr 1,2,3 9010 9020 B611.
    poll->add_option("--addr", poll_options.addresses,
                     "meters on the endpoint given, comma-separated (left out: AAAAAAAAAAAA)")
        ->type_name("ADDRESS,...")
        ->delimiter(',')
        ->allow_extra_args(false);
    // No delimiter here, since the comma separates the endpoint from the address:
    // serial:/dev/ttyUSB0,1 must stay one item. Each --meter adds one item, and the words after it
    // are left for IDS.
    poll->add_option("--meter", poll_options.meters, "a meter on any endpoint (repeat for more)")
        ->type_name("ENDPOINT,ADDRESS")
        ->allow_extra_args(false);
    poll->add_option("--meters", poll_options.meters_file,
                     "the meters, one ENDPOINT ADDRESS a line, # comments (- standard input)")
        ->type_name("FILE");
    poll->add_option("--every", poll_options.every_s,
                     "seconds from the start of one round to the next (default 0)")
        ->type_name("SECONDS");
    poll->add_option("--count", poll_options.count, "rounds (default 1; 0: until SIGINT)")
        ->type_name("N");
    poll->footer(
        "One line on stdout for each exchange as it completes: CSV with the header\n"
        "time,endpoint,address,id,name,value,unit,result,message (lists joined with ;), or\n"
        "JSON Lines. The exchanges of one endpoint run one at a time, the endpoints side by side.\n"
        "A failed exchange is a line with its result and message, and polling goes on. SIGINT\n"
        "ends after the exchanges in flight, with a summary on stderr. Exit status: 0 every\n"
        "reply accepted, 1 some refused, 3 some without a usable reply.\n"
        "examples:\n"
        "  dlt645 poll --tcp 192.168.1.50:8899 --addr 1,2,3 9010 9020 B611\n"
        "  dlt645 poll --meters meters.txt 9010 B611 --every 900 --count 0 > readings.csv\n"
        "  dlt645 poll --meter serial:/dev/ttyUSB0,1 --meter tcp://10.0.0.7:8899,2 9010 --json");
    commands.emplace_back(poll, [&] { return RunPoll(poll_options); });

    // simulate stands at the meter's end of the line, so it has its own options rather than
    // AddLive. Names such as --tcp, --baud and --trace may appear again because CLI11 wants them
    // unique only within one command.
    SimulateOptions simulate_options;
    CLI::App *simulate = app.add_subcommand(
        "simulate", "Answer as DL/T 645-1997 meters over TCP, a pseudo-terminal or a serial port");
    simulate->add_option("--tcp", simulate_options.tcp,
                         "listen on [HOST:]PORT (host 127.0.0.1; port 0 picks a free one)")
        ->type_name("[HOST:]PORT");
    simulate->add_flag("--pty", simulate_options.pty,
                       "create a pseudo-terminal for a host program to open as a serial port");
    simulate->add_option("--serial", simulate_options.serial, "answer on a serial port")
        ->type_name("DEVICE");
    simulate->add_option("--baud", simulate_options.baud, "the serial port's rate (default 2400)")
        ->type_name("RATE");
    simulate->add_option("--parity", simulate_options.parity,
                         "even, odd or none (default even: 8 data bits, even parity, 1 stop bit)");
    simulate->add_flag("--stdio", simulate_options.stdio,
                       "one request frame a line of standard input, each reply a line of output");
    // The default named here, like those of the timing options below, is text only. The values
    // used when an option is left out are the ones SimulateOptions starts with or RunSimulate
    // applies.
    simulate->add_option("--profile", simulate_options.profile,
                         "the meters (JSON); default one meter at 000000000001")
        ->type_name("FILE");
    simulate->add_option("--save", simulate_options.save, "write the meters' state back on exit")
        ->type_name("FILE");
    simulate->add_option("--latency", simulate_options.latency_ms, "answer after MS (default 5)")
        ->type_name("MS");
    simulate->add_option("--gap", simulate_options.gap_ms,
                         "drop a partial frame after MS without bytes (default 500)")
        ->type_name("MS");
    simulate->add_flag("--trace", simulate_options.trace,
                       "every request and reply on stderr: time, RX: or TX:, the bytes, # the meter's view");
    simulate->add_option("--capture", simulate_options.capture,
                         "the raw bytes of both directions, in order")
        ->type_name("FILE");
    simulate->add_option("--drop", simulate_options.drop, "send no reply for the chosen replies")
        ->type_name("SELECT");
    simulate->add_option("--corrupt", simulate_options.corrupt,
                         "flip one bit of the control byte or the data of the chosen replies")
        ->type_name("SELECT");
    simulate->add_option("--delay", simulate_options.delay, "send the chosen replies MS later")
        ->type_name("MS[:SELECT]");
    simulate->add_flag("--echo", simulate_options.echo,
                       "send the received bytes back first, as a two-wire RS-485 adapter does");
    simulate->add_option("--preamble", simulate_options.preamble, "N FE bytes before each reply")
        ->type_name("N");
    simulate->add_option("--split", simulate_options.split,
                         "each reply in pieces of N bytes, GAP_MS apart (default 5)")
        ->type_name("N[:GAP_MS]");
    simulate->add_option("--seed", simulate_options.seed, "the seed of the P selections")
        ->type_name("N");
    simulate->footer(
        "SELECT chooses replies: P (a probability 0 to 1), first:N or every:K. The first line of\n"
        "standard output names the endpoint; SIGINT or SIGTERM stops with a summary on stderr.\n"
        "examples:\n"
        "  dlt645 simulate --tcp 0 --profile examples/meter.json\n"
        "  dlt645 simulate --pty --trace\n"
        "  dlt645 simulate --serial /dev/ttyUSB0 --baud 2400 --parity even\n"
        "  dlt645 read 9010 --addr 1 | dlt645 simulate --stdio");
    commands.emplace_back(simulate, [&] { return RunSimulate(simulate_options); });

    // Before CLI11, so that these keep their own wording.
    if (argc < 2) {
        // This test also guards the read of argv[1] just below. No minimum number of subcommands
        // is set on the app, so the parser itself would accept an empty line.
        return UsageError("no subcommand given");
    }
    const std::string first = argv[1];
    if (first == "help") {
        // Nothing has been parsed at this point, so this is the general help, whatever words come
        // after help.
        std::fputs(app.help().c_str(), stdout);
        return kExitOk;
    }
    // A first word with a leading dash is left to CLI11, which handles --help and --version and
    // reports options it does not know. An empty first word matches nothing and is refused as
    // unknown.
    bool known = !first.empty() && first[0] == '-';
    for (const auto &command : commands) {
        // The names are looked up in commands, not in the app. A new subcommand therefore needs
        // its emplace_back as well as add_subcommand, or it is refused here as unknown before the
        // parser sees it.
        known = known || command.first->get_name() == first;
    }
    if (!known) {
        return UsageError("unknown subcommand '" + Printable(first) + "'");
    }

    try {
        // Fills the bound variables and checks required options, but starts no command. A mistake
        // at the end of the line thus stops the program before anything is built or sent.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        // CLI11 passes the call on to the subcommand that was being parsed, so dlt645 read --help
        // prints the help of read and its footer.
        std::fputs(app.help().c_str(), stdout);
        return kExitOk;
    } catch (const CLI::CallForAllHelp &) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return kExitOk;
    } catch (const CLI::CallForVersion &version) {
        // The exception's text is the version string given to set_version_flag above.
        std::printf("%s\n", version.what());
        return kExitOk;
    } catch (const CLI::ParseError &error) {
        // Must stay the last handler: the help and version exceptions derive from ParseError too,
        // and would end as usage errors if this one came first.
        return UsageError(Printable(error.what()));
    }
    for (const auto &[command, run] : commands) {
        // Runs the first parsed command in order of registration and returns its status; the loop
        // does not go on to another.
        if (command->parsed()) {
            return run();
        }
    }
    // Reached when the first word began with a dash, so the check above let it pass, and the parse
    // then found no command.
    return UsageError("no subcommand given");
}

}  // namespace

int main(int argc, char **argv) {
    PrepareStandardStreams();
    // Starts as refused, so an exception that cuts Run short leaves exit status 1 without the
    // handler having to set it.
    int status = kExitRefused;
    try {
        // The object must live as long as Run does, because Run reads the words through the
        // pointers that values() returns.
        Arguments arguments(argc, argv);
        status = Run(arguments.count(), arguments.values());
    } catch (const std::exception &error) {
        // Also catches errors thrown while the options are being registered, for instance for a
        // name added twice, since the handlers in Run cover only the parse.
        std::fprintf(stderr, "dlt645: %s\n", error.what());
    }
    // Both the normal path and the caught exception pass through here, and what FinishOutput
    // returns is the exit status of the process, not status itself.
    return FinishOutput(status);
}
