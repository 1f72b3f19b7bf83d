unit IndentAfterSections;

interface

  uses
    SysUtils;

  type
    TThing = class
    public
      procedure Run;
    end;

  const
    CMax = 10;

  procedure Go;

// The bodies.
implementation

  uses
    Classes;

  var
    GCount: Integer;

  // Runs the thing.
  procedure TThing.Run;
  begin
    Inc(GCount);
  end;

  procedure Go;
  var
    T: TThing;
  begin
    T := TThing.Create;
  end;

// Start and end.
initialization
  GCount := 0;

finalization
  GCount := 1;

end.
