unit A;
interface
type
  TA = class
    function Bar(const A: Integer)
    : Boolean;
    property Bar: Integer read FBar
    write FBar default 0;
  end;
implementation
procedure P;
begin
  Server
  .Use(A)
  .Use(B);
  Run(procedure
    begin
      Result := Builder
      .WithA;
    end);
end;
end.
