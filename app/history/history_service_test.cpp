/*
 * Runs a real HistoryService on a temporary replays folder and SQLite database, and checks what
 * its thread stores, reports and answers. The fixture shortens the service's times and collects
 * its progress, moved-aside and stopped reports in one record, filled on the history thread and
 * read by the tests under its mutex. The service's calls only post work, so a test writes archives
 * or posts requests and then polls until the result shows. Counts are taken through with_store,
 * between two batches. Each service is local to its test, so its thread is joined before the
 * fixture goes.
 */
#include "app/history/history_service.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/history/history_test_files.h"
#include "test_support/temp_dir.h"
#include "test_support/wait.h"

namespace quillfen::battle_history {
namespace {

using namespace std::chrono_literals;

// Filled on the history thread while a test reads it, so both sides hold `m` for each access.
struct Reports {
  std::mutex m;
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  std::vector<std::filesystem::path> moved;
  std::vector<std::string> stopped;
};

struct ServiceFixture : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path replays = dir / "replays";
  // Kept apart from the replays: the database's own files would otherwise move the write time of
  // the folder the service watches, and cause new listings.
  std::filesystem::path data = dir / "data";
  Reports reports;

  void SetUp() override {
    std::filesystem::create_directory(replays);
    std::filesystem::create_directory(data);
  }
  // Writes n archives with arena ids from 500 up: fill(3) makes battles 500, 501 and 502. A second
  // call would write over the same names.
  void fill(int n) {
    for (int i = 0; i < n; ++i) {
      test_files::write_archive(replays / ("b" + std::to_string(i) + ".wotbreplay"),
                                test_files::battle_json(500 + i, 1000 + i));
    }
  }
  // Without a path the database is the one in `data`. The callbacks keep `this`, so a service made
  // from these options must end before the fixture does.
  HistoryOptions options(std::filesystem::path database = {}) {
    HistoryOptions o;
    o.database = database.empty() ? data / "history.sqlite3" : database;
    o.replays_folder = replays;
    o.reader = test_files::read_json_archive;
    o.date = "2027-01-04";
    o.settle = 200ms;
    o.poll = 20ms;
    // With no interval to wait out, each batch that leaves work behind gives a progress line while
    // a backlog is being counted.
    o.progress_every = 0ms;
    // Ten archives are a backlog to count, in batches of at most 4; one or two new ones stay below
    // 5 and are read quietly.
    o.progress_from = 5;
    o.batch = 4;
    o.reports.progress = [this](std::size_t d, std::size_t t) {
      std::lock_guard l(reports.m);
      reports.progress.emplace_back(d, t);
    };
    o.reports.moved_aside = [this](const std::filesystem::path& p) {
      std::lock_guard l(reports.m);
      reports.moved.push_back(p);
    };
    o.reports.stopped = [this](const std::string& r) {
      std::lock_guard l(reports.m);
      reports.stopped.push_back(r);
    };
    return o;
  }
  // Gives -1 while there is no store, so a wait for any real count cannot succeed before the
  // database is open.
  static std::int64_t battles(HistoryService& s) {
    std::int64_t b = -1, p = 0, f = 0;
    s.with_store([&](HistoryStore* store) {
      if (store) (void)store->counts(b, p, f);
    });
    return b;
  }
  // Counts archives, not battles: a second copy of a battle raises this number and leaves
  // battles() as it was.
  static std::int64_t files(HistoryService& s) {
    std::int64_t b = 0, p = 0, f = -1;
    s.with_store([&](HistoryStore* store) {
      if (store) (void)store->counts(b, p, f);
    });
    return f;
  }
  // The count must equal n at the moment of a poll, so n has to be a number the store comes to
  // rest at, not one it passes through.
  bool wait_for_battles(HistoryService& s, std::int64_t n) {
    return test::wait_until([&] { return battles(s) == n; }, 5s);
  }
};

TEST_F(ServiceFixture, ReadsTheBacklogCountingItThenEachNewArchiveButNothingInBattle) {
  fill(10);
  HistoryService service(options());
  service.start();
  ASSERT_TRUE(wait_for_battles(service, 10));
  // The last line follows the last batch's commit.
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(reports.m);
    return !reports.progress.empty() && reports.progress.back().first == 10;
  }, 5s));
  std::size_t backlog_reports = 0;
  {
    std::lock_guard l(reports.m);
    ASSERT_FALSE(reports.progress.empty());
    EXPECT_EQ(reports.progress.front(), (std::pair<std::size_t, std::size_t>(0, 10)));
    EXPECT_EQ(reports.progress.back(), (std::pair<std::size_t, std::size_t>(10, 10)));
    backlog_reports = reports.progress.size();
  }
  // Set before the archive is written, or the thread could list and read it first.
  service.set_battle_on(true);
  test_files::write_archive(replays / "new.wotbreplay", test_files::battle_json(9000, 5000));
  // Longer than the settle time of 200 ms and many polls of 20 ms, so only the battle keeps the
  // archive unread.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(battles(service), 10);
  service.set_battle_on(false);  // the battle's archive, just written
  test_files::write_archive(replays / "last.wotbreplay", test_files::battle_json(9001, 5001), 0s);
  // The ten of the backlog, the one held back during the battle and the one written after it.
  ASSERT_TRUE(wait_for_battles(service, 12));
  // Declared after the service and so released before its destructor joins the thread, which may
  // need this mutex for a report.
  std::lock_guard l(reports.m);
  EXPECT_EQ(reports.progress.size(), backlog_reports) << "a few new archives are read quietly";
}

// The backlog is older than the session; the archive a battle leaves is the
// session's. A lookup is answered while a battle rests the thread.
TEST_F(ServiceFixture, TheSessionsArchivesAreReportedAndALookupIsAnsweredInBattle) {
  fill(3);
  HistoryOptions o = options();
  // The session starts ten seconds back, in the file clock's ticks, because the service compares
  // it with the archives' write times.
  const std::int64_t since = file_ticks(std::filesystem::file_time_type::clock::now() - 10s);
  o.session_since_ticks = since;
  // Declared before the service, like the other things its callbacks capture, so that they outlive
  // its thread.
  std::vector<std::pair<std::string, SessionTally>> session;
  o.reports.session_battle = [&](const Battle& b, const SessionTally& t) {
    std::lock_guard l(reports.m);
    session.emplace_back(b.arena_id, t);
  };
  // Once a batch, after its lines, with the battle already in the store.
  std::vector<std::size_t> stored_with_session;
  // Runs with the service's store lock held. It must use the store it is given: with_store would
  // take the same lock again and never return.
  o.reports.session_stored = [&](HistoryStore& store, std::int64_t ticks) {
    std::vector<AuthorBattle> battles;
    EXPECT_FALSE(store.all_author_battles(1, ticks, battles));
    std::lock_guard l(reports.m);
    EXPECT_EQ(ticks, since);
    stored_with_session.push_back(
        std::count_if(battles.begin(), battles.end(), [](const AuthorBattle& b) { return b.in_session; }));
  };
  HistoryService service(std::move(o));
  service.start();
  ASSERT_TRUE(wait_for_battles(service, 3));
  test_files::write_archive(replays / "new.wotbreplay", test_files::battle_json(9000, 5000), 1s);
  ASSERT_TRUE(wait_for_battles(service, 4));
  // Reported after the batch's commit, which the count sees first.
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(reports.m);
    return !session.empty();
  }, 5s));
  {
    std::lock_guard l(reports.m);
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session[0].first, "9000");
    // One battle so far; the lookup at the end expects each of these numbers doubled, 1500
    // becoming 3000, after the second.
    EXPECT_EQ(session[0].second, (SessionTally{1, 1, 1500, 1}));
  }
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(reports.m);
    return !stored_with_session.empty();
  }, 5s));
  {
    std::lock_guard l(reports.m);
    EXPECT_EQ(stored_with_session, std::vector<std::size_t>{1}) << "the backlog is not the session's";
  }
  // The same battle again, in a copy and in its own file written anew: read, not
  // said again. The next battle is, after them.
  test_files::write_archive(replays / "copy.wotbreplay", test_files::battle_json(9000, 5000), 1s);
  // Arena 9000 is already in the service's set of reported battles, so neither archive leads to a
  // session_battle or session_stored call.
  test_files::write_archive(replays / "new.wotbreplay", test_files::battle_json(9000, 5000), 1s);
  // Three of the backlog, new and copy make five; the rewritten archive keeps its name and adds no
  // file.
  ASSERT_TRUE(test::wait_until([&] { return files(service) == 5; }, 5s));
  test_files::write_archive(replays / "next.wotbreplay", test_files::battle_json(9001, 5001), 1s);
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(reports.m);
    return session.size() >= 2 && stored_with_session.size() >= 2;
  }, 5s));
  {
    std::lock_guard l(reports.m);
    ASSERT_EQ(session.size(), 2u);
    EXPECT_EQ(session[1].first, "9001");
    // The second call finds battles 9000 and 9001 in the session: the copy did not make 9000 count
    // twice.
    EXPECT_EQ(stored_with_session, (std::vector<std::size_t>{1, 2}));
  }

  // A battle rests only the reading of archives; the thread takes up lookups before it checks for
  // one.
  service.set_battle_on(true);
  std::mutex m;
  std::optional<MetBeforeAnswer> answer;
  // Account 2501 played with the author in battle 500 (battle_json's ids).
  service.look_up_met_before({1, {2501, 77}, 1'000'000}, [&](MetBeforeAnswer a) {
    std::lock_guard l(m);
    answer = std::move(a);
  });
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(m);
    return answer.has_value();
  }, 5s));
  std::lock_guard l(m);
  // One entry per account asked, in the order asked: 2501 first, then 77, who was never met and
  // still gets an entry with zero battles.
  ASSERT_EQ(answer->encounters.size(), 2u);
  EXPECT_EQ(answer->encounters[0].with.battles, 1);
  EXPECT_EQ(answer->encounters[1].with.battles + answer->encounters[1].against.battles, 0);
  EXPECT_EQ(answer->session, (SessionTally{2, 2, 3000, 2}));
}

TEST_F(ServiceFixture, ABacklogStillBeingCopiedInIsCountedAsOne) {
  fill(10);
  HistoryOptions o = options();
  // The player copies old replays in: more arrive while the first are read.
  bool copied = false;
  // Called on the history thread in the middle of a batch. The plan in hand was made before the
  // late files exist, so only the next listing can find them.
  o.reader = [&](const std::filesystem::path& p) {
    if (!copied) {
      copied = true;
      for (int i = 0; i < 10; ++i) {
        test_files::write_archive(replays / ("late" + std::to_string(i) + ".wotbreplay"),
                                  test_files::battle_json(700 + i, 3000 + i));
      }
    }
    return test_files::read_json_archive(p);
  };
  HistoryService service(std::move(o));
  service.start();
  ASSERT_TRUE(wait_for_battles(service, 20));
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(reports.m);
    return !reports.progress.empty() && reports.progress.back().first == 20;
  }, 5s));
  std::lock_guard l(reports.m);
  EXPECT_EQ(reports.progress.front(), (std::pair<std::size_t, std::size_t>(0, 10)));
  // The ten already read are carried into the next listing: 10 carried and 10 found give a total
  // of 20.
  EXPECT_EQ(reports.progress.back(), (std::pair<std::size_t, std::size_t>(20, 20)));
  for (const auto& [done, total] : reports.progress) {
    // A line of (10, 10) would call the backlog done between the two listings; the service looks
    // at the folder again before it says so.
    EXPECT_FALSE(done == total && done < 20) << "a last line before the backlog was read";
  }
}

TEST_F(ServiceFixture, AFetchedBattleIsStoredFromThePlayersFile) {
  HistoryService service(options());
  service.start();
  // Posted perhaps before the database is open: the text waits in the queue until the thread has a
  // store. The second player has null for two of its values.
  service.add_players_file(R"([{"account_id":1,"nickname":"me","team_number":1,"is_author":true,
    "battles":10,"win_rate":50.0,"avg_damage":1000.0,"tank_id":5},
    {"account_id":2,"nickname":"you","team_number":2,"battles":20,"win_rate":60.0,
    "avg_damage":null,"tank_id":null}])", 7000);
  ASSERT_TRUE(wait_for_battles(service, 1));
  service.with_store([](HistoryStore* store) {
    // An ASSERT in a lambda leaves only the lambda; here nothing follows it in the test.
    ASSERT_TRUE(store);
    std::optional<StoredStatistics> s;
    ASSERT_FALSE(store->last_statistics(2, s));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fetched_at, 7000);
    EXPECT_EQ(s->statistics.battles, 20);
    // The null in the file comes back as no value, not as an average of zero.
    EXPECT_FALSE(s->statistics.avg_damage);
  });
}

// What the history remembers is answered on its thread while a battle is on, after
// the players files handed over before: by account, or every account since a time.
TEST_F(ServiceFixture, RecallsTheLastNumbersByAccountOrSinceATime) {
  HistoryService service(options());
  service.start();
  service.set_battle_on(true);
  // Only account 1's battle count differs between two files, which shows which fetch an answer
  // came from.
  const auto file = [](int battles) {
    return R"([{"account_id":1,"nickname":"me","team_number":1,"is_author":true,"battles":)" +
           std::to_string(battles) + R"(},{"account_id":2,"nickname":"you","team_number":2,
           "battles":20},{"account_id":3,"nickname":"they","team_number":2,"battles":30}])";
  };
  service.add_players_file(file(10), 7000);
  service.add_players_file(file(11), 9000);
  std::mutex m;
  std::vector<std::vector<StoredStatistics>> answers;
  const auto answer = [&](std::vector<StoredStatistics> found) {
    std::lock_guard l(m);
    answers.push_back(std::move(found));
  };
  // With accounts given, the time is not used: each gets its latest numbers, however old.
  service.recall_statistics({1, 4}, 0, answer);
  // With no accounts, the time chooses: the fetch at 7000 falls before 8000, the one at 9000 after
  // it.
  service.recall_statistics({}, 8000, answer);
  // Both answers are in after this and no third was asked for, so the checks below read them
  // without the lock.
  ASSERT_TRUE(test::wait_until([&] {
    std::lock_guard l(m);
    return answers.size() == 2;
  }, 5s));
  ASSERT_EQ(answers[0].size(), 1u);  // account 4 is not known
  EXPECT_EQ(answers[0][0].statistics.battles, 11);
  EXPECT_EQ(answers[0][0].fetched_at, 9000);
  // Accounts 1, 2 and 3 once each, though both fetches held them.
  ASSERT_EQ(answers[1].size(), 3u);
  for (const StoredStatistics& s : answers[1]) EXPECT_EQ(s.fetched_at, 9000);
}

// A file that is not a history of ours (damaged, or another program's database) is
// moved aside, named in the report, and the history is read anew from the archives.
TEST_F(ServiceFixture, ADamagedOrForeignDatabaseIsMovedAsideAndRebuilt) {
  fill(6);
  const auto file = data / "history.sqlite3";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"not a database", [&] { test::write_file(file, std::string(8192, '\x5a')); }},
      {"another program's", [&] {
         // A sound SQLite file with a table that is not the history's: it opens without error, so
         // it must be told apart by its content.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (t TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
       }},
      {"damaged pages", [&] {
         {
           // Builds a real history first; the end of the scope joins the thread and closes the
           // store before the file is altered.
           HistoryService first(options());
           first.start();
           ASSERT_TRUE(wait_for_battles(first, 6));
         }
         std::string bytes = test::read_file(file);
         ASSERT_GT(bytes.size(), 4096u);
         // The first 4096 bytes, SQLite's header among them, stay as they were, so the file still
         // looks like a database and the damage shows only further in.
         for (std::size_t i = 4096 + 8; i < bytes.size(); ++i) bytes[i] = '\x33';
         test::write_file(file, bytes);
         // A write-ahead log left behind could give SQLite good copies of the overwritten pages.
         std::filesystem::remove(data / "history.sqlite3-wal");
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      // A log of the previous case must not be paired with the next case's file. Removing a file
      // that is not there is no error.
      std::filesystem::remove(data / ("history.sqlite3" + std::string(suffix)));
    }
    c.make();
    {
      std::lock_guard l(reports.m);
      reports.moved.clear();
    }
    HistoryService service(options());
    service.start();
    ASSERT_TRUE(wait_for_battles(service, 6));
    ++n;
    std::lock_guard l(reports.m);
    ASSERT_EQ(reports.moved.size(), 1u);
    // The copies of earlier cases stay in the folder, so the names count up: no number for the
    // first, then -2 and -3.
    const std::string expected = n == 1 ? "history.broken-2027-01-04.sqlite3"
                                        : "history.broken-2027-01-04-" + std::to_string(n) + ".sqlite3";
    EXPECT_EQ(reports.moved[0], data / expected);
    EXPECT_TRUE(std::filesystem::exists(data / expected));
    EXPECT_TRUE(reports.stopped.empty());
  }
}

// Nothing blocks: a history that cannot be written stops with one report, and the
// calls of the battle flow still return at once.
TEST_F(ServiceFixture, AFullDiskOrAReadOnlyFolderStopsTheIndexingWithOneReport) {
  fill(40);
  struct Case {
    const char* what;
    std::filesystem::path database;
    std::optional<int> max_pages;
  };
  // Twelve pages hold the empty tables but not 40 battles with their players, so the store opens
  // and a later write is refused, as on a full disk.
  std::vector<Case> cases = {{"full disk", data / "history.sqlite3", 12}};
#ifndef _WIN32
  // A folder no one may write. Root passes over permissions, so there a file system
  // that refuses every new file stands in.
  const std::filesystem::path locked = dir / "read-only";
  const bool as_root = ::geteuid() == 0;
  if (!as_root) {
    std::filesystem::create_directory(locked);
    // The owner may enter and list the folder but create nothing in it, so the opening of the
    // database already fails.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::replace);
  }
  const std::filesystem::path read_only = as_root ? "/proc/self/history-test" : locked;
  cases.push_back({"read-only folder", read_only / "history.sqlite3", std::nullopt});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard l(reports.m);
      reports.stopped.clear();
    }
    HistoryOptions o = options(c.database);
    o.store.max_page_count = c.max_pages;
    HistoryService service(std::move(o));
    service.start();
    ASSERT_TRUE(test::wait_until([&] {
      std::lock_guard l(reports.m);
      return !reports.stopped.empty();
    }, 5s));
    const auto before = std::chrono::steady_clock::now();
    service.set_battle_on(true);
    // An empty roster has no author and nothing to store; only the time of the call matters here.
    service.add_players_file("[]", 1);
    service.set_battle_on(false);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
    // About ten more polls, in which a service that tried again would report a second time.
    std::this_thread::sleep_for(200ms);
    std::lock_guard l(reports.m);
    EXPECT_EQ(reports.stopped.size(), 1u);
    // Only the full disk leaves an open store; its refused batch must not have harmed what was
    // stored before.
    if (c.max_pages) {
      service.with_store([](HistoryStore* store) {
        ASSERT_TRUE(store);
        EXPECT_EQ(store->integrity_check(), "ok");
      });
    }
  }
#ifndef _WIN32
  if (!as_root) {
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
#endif
}

}  // namespace
}  // namespace quillfen::battle_history
