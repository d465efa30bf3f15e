/*
 * Tests the authentication client against the test backend. The first fixture gives each test one
 * account and the default app's client, and covers sign-in, threads, error codes, events, tokens
 * and changes to a user. The second makes a new app for each run over the same backend and file,
 * to see what lasts from run to run. Because answers come from workers and events from the main
 * queue, the tests wait with Await, drive events with Frame or PumpUntil, hold answers back to fix
 * an order, and move the clock instead of sleeping.
 */
#include "platform/backend/FirebaseAuth.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/IdTokenSigner.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace platform::backend {
namespace {

using namespace std::chrono_literals;
using testing::BackendTest;

class FirebaseAuthTest : public BackendTest {
protected:
    void SetUp() override {
        // The base goes first: it provides the backend and the default app that the next two lines
        // rely on.
        BackendTest::SetUp();
        auth = FirebaseAuth::DefaultInstance();
        backend->Users().CreateUser({"", "pat@example.com", "Secret#123", "Pat", {}});
    }

    // Counts the raises of an event, with the threads they came on.
    struct Listener {
        // Atomic because a raise on the wrong thread, the very thing looked for, would race with
        // the test's reads. offMain is never set back, so a single stray raise is enough to show.
        std::atomic<int> calls{0};
        std::atomic<bool> offMain{false};
        FirebaseAuth::Handler Handler() {
            // The delegate keeps the listener's address, so the listener must outlive the raises
            // that reach it.
            return FirebaseAuth::Handler([this](FirebaseAuth*, const FirebaseAuth::EventArgs&) {
                ++calls;
                if (!rt::IsMainThread()) offMain = true;
            });
        }
    };

    // A failure of another type, or none, gives None, so the comparison with the expected code
    // fails in the test instead of crashing on a null pointer.
    static AuthError CodeOf(std::exception_ptr failure) {
        auto e = rt::ExceptionAs<FirebaseException>(failure);
        return e ? static_cast<AuthError>(e->ErrorCode()) : AuthError::None;
    }

    std::shared_ptr<FirebaseAuth> auth;
};

TEST_F(FirebaseAuthTest, SignInGivesTheUserAndASignedThreePartIdToken) {
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    auto user = Await(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    ASSERT_TRUE(user);
    EXPECT_EQ(auth->CurrentUser(), user);
    EXPECT_EQ(user->Email(), "pat@example.com");
    EXPECT_EQ(user->DisplayName(), "Pat");
    EXPECT_EQ(user->ProviderId(), "firebase");
    // The account's own record, then its sign-in method.
    ASSERT_EQ(user->ProviderData().size(), 2u);
    EXPECT_EQ(user->ProviderData()[0], (FirebaseUser::UserInfo{"firebase", user->UserId(), "pat@example.com", "Pat"}));
    EXPECT_EQ(user->ProviderData()[1].ProviderId, "password");

    auto token = Await(user->TokenAsync(false));
    // A signed JWT has three parts separated by dots: header, payload and signature. The claims
    // come from the payload; the signature is covered by the backend's own verification below.
    EXPECT_EQ(rt::Split(token, '.').size(), 3u);
    auto claims = IdTokenSigner::DecodePayload(token).value();
    EXPECT_EQ(claims["user_id"], user->UserId());
    EXPECT_EQ(claims["sub"], user->UserId());
    EXPECT_GT(claims["exp"].get<long long>(), 1'700'000'000);
    EXPECT_EQ(backend->Users().VerifyIdToken(token), user->UserId());
    // The cached token is given again until it is about to expire.
    EXPECT_EQ(Await(user->TokenAsync(false)), token);
}

TEST_F(FirebaseAuthTest, CallbacksCompleteOnWorkerThreads) {
    // Held answers let the continuations be in place before the backend answers (from this thread).
    backend->SetAuthHold(true);
    std::atomic<bool> onWorker{false};
    std::atomic<bool> onMain{false};
    std::atomic<bool> failedOnWorker{false};
    auto signIn = auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123");
    auto worker = signIn.ContinueWith([&](rt::Task<std::shared_ptr<FirebaseUser>>) {
        onWorker = rt::ThreadPool::IsPoolThread() && !rt::IsMainThread();
    });
    // This continuation needs the main thread, which is the one waiting in this test, so Await has
    // to run the main queue while it waits.
    auto main = signIn.ContinueWith([&](rt::Task<std::shared_ptr<FirebaseUser>>) { onMain = rt::IsMainThread(); },
                                    rt::TaskScheduler::MainThread);
    // Exception() is part of the condition, so a sign-in that wrongly succeeded would leave the
    // flag false even on a pool thread.
    auto failed = auth->SignInWithEmailAndPasswordAsync("pat@example.com", "wrong").ContinueWith(
        [&](rt::Task<std::shared_ptr<FirebaseUser>> t) { failedOnWorker = t.Exception() && rt::ThreadPool::IsPoolThread(); });
    // Two requests were held, the one with the right password and the one with the wrong. The
    // continuations hung on the first do not count as requests.
    EXPECT_EQ(backend->ReleaseHeldAuth(), 2u);
    Await(worker);
    Await(main);
    Await(failed);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(failedOnWorker);
}

TEST_F(FirebaseAuthTest, FailuresCarryTheAuthErrorCodes) {
    EXPECT_EQ(CodeOf(FailureOf(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "wrong"))), AuthError::WrongPassword);
    EXPECT_EQ(CodeOf(FailureOf(auth->SignInWithEmailAndPasswordAsync("who@example.com", "x"))), AuthError::UserNotFound);
    EXPECT_EQ(CodeOf(FailureOf(auth->CreateUserWithEmailAndPasswordAsync("pat@example.com", "Other#123"))), AuthError::EmailAlreadyInUse);
    // The credentials in the next sign-in are right, so the error can only come from this injected
    // failure.
    backend->FailNextAuth(AuthError::TooManyRequests);
    EXPECT_EQ(CodeOf(FailureOf(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"))), AuthError::TooManyRequests);
    backend->SetOffline(true);
    EXPECT_EQ(CodeOf(FailureOf(auth->FetchProvidersForEmailAsync("pat@example.com"))), AuthError::NetworkRequestFailed);
    backend->SetOffline(false);
    // None of the failures above has signed anybody in: Resolve throws before a sign-in could be
    // adopted.
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    // The failure also sits inside the task's aggregate, where the system looks for it.
    auto task = Settle(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "wrong"));
    EXPECT_TRUE(rt::ExceptionAs<FirebaseException>(task.Exception()->InnerExceptions().at(0)));
}

TEST_F(FirebaseAuthTest, NewListenersAreToldTheCurrentStateOnceOnTheNextFrame) {
    Listener state, token;
    auth->StateChanged += state.Handler();
    auth->IdTokenChanged += token.Handler();
    // Subscribing does not call the handler on the spot; the first call waits for the frame.
    EXPECT_EQ(state.calls, 0);
    Frame();
    EXPECT_EQ(state.calls, 1);
    EXPECT_EQ(token.calls, 1);
    // The first call is a single posted callback, so another frame with no change brings nothing.
    Frame();
    EXPECT_EQ(state.calls, 1);

    // A listener that leaves before the next frame is not told.
    Listener gone;
    // The delegate is kept in a variable so that the same one is added and removed. Its callback
    // is still posted, but no longer finds the handler in the list.
    auto handler = gone.Handler();
    auth->StateChanged += handler;
    auth->StateChanged -= handler;
    Frame();
    EXPECT_EQ(gone.calls, 0);
}

TEST_F(FirebaseAuthTest, SignInAndSignOutRaiseBothEventsOnTheMainThread) {
    Listener state, token;
    auth->StateChanged += state.Handler();
    auth->IdTokenChanged += token.Handler();
    // Uses up the first call each new listener gets, so both counts start at 1 and the sign-in
    // brings them to 2.
    Frame();
    auto user = Await(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    EXPECT_TRUE(PumpUntil([&] { return state.calls == 2 && token.calls == 2; }));

    // A refresh changes only the token.
    Await(user->TokenAsync(true));
    // A forced refresh goes through OnUserTokensChanged, which posts IdTokenChanged alone: the
    // token count goes from 2 to 3 while the state count stays at 2.
    EXPECT_TRUE(PumpUntil([&] { return token.calls == 3; }));
    EXPECT_EQ(state.calls, 2);

    auth->SignOut();
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    // SignOut posts both events before it returns, so one frame delivers them: state goes from 2
    // to 3 and token from 3 to 4.
    Frame();
    EXPECT_EQ(state.calls, 3);
    EXPECT_EQ(token.calls, 4);
    EXPECT_FALSE(state.offMain);
    EXPECT_FALSE(token.offMain);
    auth->SignOut(); // nobody signed in: nothing to tell
    Frame();
    EXPECT_EQ(state.calls, 3);
}

TEST_F(FirebaseAuthTest, AnExpiredTokenIsRefreshedAndARevokedOneEndsTheSession) {
    auto user = Await(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    auto first = Await(user->TokenAsync(false));
    // Two hours take the first token past its expiry, so the same unforced request now has to
    // refresh.
    AdvanceClock(2h);
    auto second = Await(user->TokenAsync(false));
    EXPECT_NE(second, first);
    EXPECT_EQ(backend->Users().VerifyIdToken(second), user->UserId());

    backend->Users().RevokeRefreshTokens(user->UserId());
    AdvanceClock(5s);
    // The session must be over by the time the failure is seen, so CurrentUser is read next
    // without any wait. The route is OnUserInvalidated, which empties the current user.
    EXPECT_EQ(CodeOf(FailureOf(user->TokenAsync(true))), AuthError::UserTokenExpired);
    EXPECT_EQ(auth->CurrentUser(), nullptr);
}

TEST_F(FirebaseAuthTest, LinkUnlinkReloadAndEmailChangeUpdateTheUser) {
    auto user = Await(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    auto facebook = FacebookAuthProvider::GetCredential(minter.Mint("facebook.com", "fb-1", "pat@fb.example.com", "Pat F"));
    // Linking updates the user in place and gives back the same object, not a copy.
    EXPECT_EQ(Await(user->LinkWithCredentialAsync(facebook)), user);
    // The three are the account's own record, the password method and the new Facebook one, which
    // comes last.
    ASSERT_EQ(user->ProviderData().size(), 3u);
    EXPECT_EQ(user->ProviderData()[2].ProviderId, "facebook.com");
    EXPECT_EQ(CodeOf(FailureOf(user->LinkWithCredentialAsync(facebook))), AuthError::ProviderAlreadyLinked);

    // Leaves the account's own record and Facebook, which is why two entries are expected further
    // down. A second unlink of the same method finds nothing to remove and fails.
    Await(user->UnlinkAsync("password"));
    EXPECT_EQ(Await(auth->FetchProvidersForEmailAsync("pat@example.com")), std::vector<std::string>{"facebook.com"});
    EXPECT_EQ(CodeOf(FailureOf(user->UnlinkAsync("password"))), AuthError::NoSuchProvider);

    Await(user->UpdateEmailAsync("patricia@example.com"));
    EXPECT_EQ(user->Email(), "patricia@example.com");

    // A change made elsewhere (another device) shows after a reload.
    auto& users = backend->Users();
    // This signs in on the backend's user store directly, not through auth, so it opens a second
    // session without touching the current user or its tokens.
    auto elsewhere = users.SignInWithCustomToken(users.CreateCustomToken(user->UserId())).IdToken;
    users.Link(elsewhere, GoogleAuthProvider::GetCredential(minter.Mint("google.com", "g-5", "", ""), ""));
    // The link went through the other session, so this object still holds its old list: own record
    // and Facebook. The reload adds Google as the third.
    EXPECT_EQ(user->ProviderData().size(), 2u);
    Await(user->ReloadAsync());
    ASSERT_EQ(user->ProviderData().size(), 3u);
    EXPECT_EQ(user->ProviderData()[2].ProviderId, "google.com");
}

TEST_F(FirebaseAuthTest, ReauthenticationAndCustomTokens) {
    auto user = Await(auth->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    // Ten minutes after the sign-in, the e-mail change is refused as too long since the last
    // login. A reauthentication with a wrong password does not help; with the right one, the same
    // change goes through.
    AdvanceClock(10min);
    EXPECT_EQ(CodeOf(FailureOf(user->UpdateEmailAsync("new@example.com"))), AuthError::RequiresRecentLogin);
    EXPECT_EQ(CodeOf(FailureOf(user->ReauthenticateAsync(EmailAuthProvider::GetCredential("pat@example.com", "bad")))),
              AuthError::WrongPassword);
    Await(user->ReauthenticateAsync(EmailAuthProvider::GetCredential("pat@example.com", "Secret#123")));
    Await(user->UpdateEmailAsync("new@example.com"));

    auto uid = user->UserId();
    auth->SignOut();
    // SignOut has emptied the current user, so this makes a new object for the same account. That
    // is why the uid is compared and not the pointer.
    auto again = Await(auth->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid)));
    EXPECT_EQ(again->UserId(), uid);
    EXPECT_EQ(again->Email(), "new@example.com");
    EXPECT_EQ(CodeOf(FailureOf(auth->SignInWithCustomTokenAsync("not.a.token"))), AuthError::InvalidCustomToken);

    Await(auth->SendPasswordResetEmailAsync("new@example.com"));
    EXPECT_EQ(backend->Users().PasswordResetEmailsSent(), std::vector<std::string>{"new@example.com"});
}

// The address already belongs to a password account. The backend turns Facebook away on it but
// accepts Google and joins it to that account, so the provider list then shows both methods.
TEST_F(FirebaseAuthTest, ProviderSignInOnAnAddressOfAnotherMethod) {
    auto facebook = FacebookAuthProvider::GetCredential(minter.Mint("facebook.com", "fb-2", "pat@example.com", ""));
    EXPECT_EQ(CodeOf(FailureOf(auth->SignInWithCredentialAsync(facebook))), AuthError::AccountExistsWithDifferentCredentials);
    auto google = GoogleAuthProvider::GetCredential(minter.Mint("google.com", "g-2", "pat@example.com", ""), "");
    auto user = Await(auth->SignInWithCredentialAsync(google));
    EXPECT_EQ(user->Email(), "pat@example.com");
    EXPECT_EQ(Await(auth->FetchProvidersForEmailAsync("pat@example.com")),
              (std::vector<std::string>{"password", "google.com"}));
}

} // namespace
} // namespace platform::backend

namespace platform::backend {
namespace {

using namespace std::chrono_literals;

// A client whose app keeps the signed-in account in a file; each "run" is a new app over the same backend.
class KeptSignInTest : public testing::BackendTest {
protected:
    // The test's name in the path keeps the tests of this fixture out of each other's files.
    void SetUp() override {
        BackendTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("kept-sign-in-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left. The folder is not made again here, so the
        // first write of a kept sign-in has to create it.
        std::filesystem::remove_all(folder);
        file = folder / "kept-sign-in.json";
        uid = backend->Users().CreateUser({"", "pat@example.com", "Secret#123", "Pat", {}});
    }
    void TearDown() override {
        BackendTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The client of a new run of the app.
    std::shared_ptr<FirebaseAuth> NextRun() {
        // The file and the backend's accounts are what passes from one run to the next. The client
        // has read the file before it is returned, so CurrentUser answers at once. Assigning app
        // also means that later uses of it refer to the newest run.
        AppOptions options;
        options.Clock = [this] { return Now(); };
        options.SignInFile = file;
        app = FirebaseApp::Create(backend, options);
        return app->Auth();
    }
    // A missing file reads as an empty string. Binary mode keeps the bytes as they are, for exact
    // comparison.
    std::string Kept() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int RefreshCalls() const {
        int count = 0;
        // Each comparison adds 0 or 1. The backend's call list spans all the runs of a test, so
        // the count is a running total, not one for the current run.
        for (const auto& call : backend->AuthCalls()) count += call.Operation == "RefreshIdToken";
        return count;
    }
    static AuthError CodeOf(std::exception_ptr failure) {
        auto e = rt::ExceptionAs<FirebaseException>(failure);
        return e ? static_cast<AuthError>(e->ErrorCode()) : AuthError::None;
    }

    std::filesystem::path folder, file;
    std::string uid;
};

TEST_F(KeptSignInTest, ASignInLastsIntoTheNextRunsUntilASignOut) {
    auto first = Await(NextRun()->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    const auto firstToken = Await(first->TokenAsync(false));
    // Kept for its owner alone: the profile and the refresh token, never the id token or the password.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto kept = nlohmann::ordered_json::parse(Kept());
    EXPECT_EQ(kept["uid"], uid);
    EXPECT_FALSE(kept["refreshToken"].get<std::string>().empty());
    EXPECT_EQ(Kept().find(firstToken), std::string::npos);
    EXPECT_EQ(Kept().find("Secret#123"), std::string::npos);

    // The next run starts signed in as that account, before any request; its first id token is refreshed.
    auto auth = NextRun();
    auto user = auth->CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserId(), uid);
    EXPECT_EQ(user->Email(), "pat@example.com");
    EXPECT_EQ(user->DisplayName(), "Pat");
    EXPECT_EQ(user->ProviderData(), first->ProviderData());
    // Everything checked so far came from the file, with no refresh asked of the backend.
    EXPECT_EQ(RefreshCalls(), 0);
    // Not forced, yet it refreshes, because a restored user holds a refresh token but no id token.
    // This is the one call counted below.
    auto token = Await(user->TokenAsync(false));
    EXPECT_EQ(backend->Users().VerifyIdToken(token), uid);
    EXPECT_EQ(RefreshCalls(), 1);
    // The refresh spent the kept token; the new one is kept in its place, so the run after signs in too.
    EXPECT_NE(nlohmann::ordered_json::parse(Kept())["refreshToken"], kept["refreshToken"]);
    auto third = NextRun()->CurrentUser();
    ASSERT_TRUE(third);
    EXPECT_EQ(backend->Users().VerifyIdToken(Await(third->TokenAsync(false))), uid);

    // The app is the third run's by now, so the sign-out comes from the client that last wrote the
    // file.
    app->Auth()->SignOut();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(NextRun()->CurrentUser(), nullptr);
}

TEST_F(KeptSignInTest, AKeptSignInTheBackendRefusesEndsInASignOutThatIsKeptToo) {
    // The user it returns is dropped; the test needs only the file this sign-in leaves behind.
    Await(NextRun()->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    auto auth = NextRun();
    backend->Users().RevokeRefreshTokens(uid);
    AdvanceClock(5s);
    // An unforced request is enough to meet the refusal: the restored user has no id token to fall
    // back on, so it must go to the backend.
    EXPECT_EQ(CodeOf(FailureOf(auth->CurrentUser()->TokenAsync(false))), AuthError::UserTokenExpired);
    EXPECT_EQ(auth->CurrentUser(), nullptr);
    // The current user is emptied before the file is brought up to date, so the file is cleared.
    // Left in place, it would sign the next run in with the refused account.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(NextRun()->CurrentUser(), nullptr);
}

TEST_F(KeptSignInTest, AFileThatIsNoKeptSignInStartsSignedOutAndIsLeftAsItIs) {
    // In turn: no JSON, JSON that is no object, a missing refresh token, an empty one, a uid of
    // the wrong type, a null e-mail and a provider entry without its provider. The last two have a
    // usable uid and refresh token, so one bad field is enough to reject the whole file.
    for (const char* text : {"not json", "[]", R"({"uid": "u1"})", R"({"uid": "u1", "refreshToken": ""})",
                             R"({"uid": 7, "refreshToken": "r"})", R"({"uid": "u1", "refreshToken": "r", "email": null})",
                             R"({"uid": "u1", "refreshToken": "r", "providers": [{"userId": "x"}]})"}) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next run reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(NextRun()->CurrentUser(), nullptr);
        // A rejected file is neither cleared nor rewritten, so its content must match to the byte.
        EXPECT_EQ(Kept(), text);
        auto lines = LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("the kept sign-in '" + file.string() + "' is not a kept sign-in"), std::string::npos)
            << lines.back();
    }
}

// The backend spends a refresh token by its use: a second request with it would end the session.
TEST_F(KeptSignInTest, TokenRequestsMeanwhileShareTheRefreshInFlight) {
    Await(NextRun()->SignInWithEmailAndPasswordAsync("pat@example.com", "Secret#123"));
    auto user = NextRun()->CurrentUser();
    backend->SetAuthHold(true);
    // The restored user has no id token, so even this unforced request starts a refresh, which the
    // hold then keeps in flight.
    auto first = user->TokenAsync(false);
    // Forced, but it joins the refresh under way instead of sending a second one. The count below
    // is already 1 while the answer is held, so calls are recorded when they arrive, not when they
    // are answered.
    auto forced = user->TokenAsync(true);
    EXPECT_EQ(RefreshCalls(), 1);
    // The hold is lifted before the release so that the last request of the test is answered
    // without another release.
    backend->SetAuthHold(false);
    backend->ReleaseHeldAuth();
    EXPECT_EQ(Await(first), Await(forced));
    // The same user is still signed in. Had the spent refresh token been sent twice, the refusal
    // would have emptied the current user.
    EXPECT_EQ(app->Auth()->CurrentUser(), user);
    // Once it has ended, a forced request refreshes again.
    Await(user->TokenAsync(true));
    EXPECT_EQ(RefreshCalls(), 2);
}

} // namespace
} // namespace platform::backend
