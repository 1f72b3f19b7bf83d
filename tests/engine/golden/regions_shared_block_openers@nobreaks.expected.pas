unit RegionsSharedBlockOpeners;

interface

type
  TRec = {$IFDEF X}record{$ELSE}packed record{$ENDIF}
    A: Integer;
  end;

  TOther = class
    B: Integer;
  end;

procedure A;

implementation

procedure A;
begin
  {$IFDEF X} if A then begin {$ELSE} if B then begin {$ENDIF}
    Foo;
  end;
  {$IFDEF L} Lock; try {$ELSE} Enter; try {$ENDIF}
    Bar;
  finally
    Unlock;
  end;
  Baz;
end;

procedure B;
begin
  {$IFDEF X} case A of {$ELSE} case B of {$ENDIF}
    1: Foo;
  end;
  {$IFDEF X} repeat {$ELSE} repeat {$ENDIF}
    Bar;
  until Done;
end;

end.
