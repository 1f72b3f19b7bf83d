unit layout_comment_goes_on_above;

interface

type
  TTimerQueue = class
  private
      FSync: Cardinal;     // synchronizer, causes all events
                           // via timers to happen immediately
      FCount: Integer;     // queued events; the count
                           // is read without a lock,
                           // so it may be stale
      FLimit: Integer;     // the most it holds
      // not a note on FLimit: it introduces FTab
	FTab: Integer;	// after a tab
									// goes on after tabs

      FAfterBlank: Byte;   // a blank line ends it

                           // so this one stands alone
  end;

implementation

procedure TTimerQueue.Run;
begin // the loop below
      // reads like the code under it
      while FCount > 0 do
        begin
              Dec(FCount);   // one less
                             // each time round
          Inc(FSync);        // never wraps:
               // at another column, a comment on the next line
          Trace;
        end;
end;

end.
